# The table of hostile inputs (tests/data/hostile/cases.tsv), its rows meant for R: each refused
# with its message, and nothing written. The table lives in the source tree; a package checked
# from its tarball alone skips this.
hostile <- function() {
  for (up in c("../../../tests/data/hostile", "../../../../tests/data/hostile",
               Sys.getenv("VORTEL_HOSTILE"))) {
    if (nzchar(up) && file.exists(file.path(up, "cases.tsv"))) return(normalizePath(up))
  }
  ""
}

good <- function(k = 0) c(0.23, 0.24, 0.22) + k / 100

hostile_call <- function(row, folder) {
  two <- list(A = good(), B = good(1))
  values <- two
  options <- list()
  n <- 20
  switch(row$given,
    frame = return(function() cartesian_test(read.csv(file.path(folder, row$files)))),
    "nan-name" = names(values) <- c("A", NA),
    "empty-name" = names(values) <- c("A", ""),
    complex = values$B <- complex(real = good(1)),
    text = values$B <- as.character(good(1)),
    "nan-value" = values$B <- c(0.2, NaN, 0.3),
    one = values <- two["A"],
    twentyone = values <- setNames(lapply(0:20, good), paste0("T", 0:20)),
    "transform-log" = options$transform <- "log",
    "reversed-text" = options$reversed <- "no",
    "n-zero" = n <- c(20, 0),
    stop("no way to build ", row$given))
  function() do.call(cartesian_test, c(list(values, n = n, original = 0.23), options))
}

test_that("each hostile row is refused with its message and nothing written", {
  folder <- hostile()
  skip_if(folder == "", "the source tree's hostile inputs are not at hand")
  rows <- read.delim(file.path(folder, "cases.tsv"), quote = "", colClasses = "character",
                     na.strings = character())
  rows <- rows[rows$where == "all" | grepl("(^|,)r(,|$)", rows$where), ]
  out <- tempfile()
  dir.create(out)
  old <- setwd(out)
  on.exit(setwd(old))
  for (k in seq_len(nrow(rows))) {
    row <- rows[k, ]
    expect_error(hostile_call(row, folder)(), row$message, fixed = TRUE, class = "vortel_error",
                 info = row$case)
  }
  expect_equal(list.files(out), character())
})
