// The page: reads the chosen files, hands them to the core in a worker, shows what it returns.
/* global __WORKER_SOURCE__ */
import { checkInputFile, treatmentHeading, isTable, MAX_TOTAL_BYTES, MIB } from './input.js';
import { sortCountSvg } from './chart.js';
import { EXAMPLES, EXAMPLE_TABLE } from './examples.js';
import { screenNumber } from './numbers.js';

const $ = (id) => document.getElementById(id);
// "1 pair", "2 pairs".
const plural = (n, word, words = word + 's') =>
    `${n.toLocaleString('en')} ${n === 1 ? word : words}`;
let chosen = []; // { file, note }
let core = null; // { glue: string, wasm: ArrayBuffer }
let version = '';
let last = null; // the last test's result, while it is shown
let lastSort = null;
// Every run and every Stop takes a new number; a run whose number is no longer current was
// stopped, and whatever it was waiting for is dropped.
let runNumber = 0;
// The detail files' size grows with the differences they list, about 60 bytes each, and they are
// held in the core's memory, which a 32-bit wasm caps at 4 GiB (less in many browsers).
const MAX_DETAIL_DIFFERENCES = 10e6;

async function loadCore() {
    if (core) return core;
    const embed = window.VORTEL_EMBED;
    if (embed) {
        const bin = atob(embed.wasm);
        const bytes = new Uint8Array(bin.length);
        for (let i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
        core = { glue: embed.glue, wasm: bytes.buffer };
        // The base64 text is not needed again: the page keeps only the bytes.
        delete window.VORTEL_EMBED;
    } else {
        const [glue, wasm] = await Promise.all([
            fetch('vortel-web.js').then((r) => {
                if (!r.ok) throw new Error('vortel-web.js: ' + r.status);
                return r.text();
            }),
            fetch('vortel-web.wasm').then((r) => {
                if (!r.ok) throw new Error('vortel-web.wasm: ' + r.status);
                return r.arrayBuffer();
            }),
        ]);
        core = { glue, wasm };
    }
    return core;
}

// One worker with its own instance of the core; one request at a time.
class CoreWorker {
    constructor() {
        this.pending = null;
        this.worker = null;
        this.ready = loadCore().then(
            (c) =>
                new Promise((resolve, reject) => {
                    const url = URL.createObjectURL(
                        new Blob([c.glue, '\n', __WORKER_SOURCE__], { type: 'text/javascript' }),
                    );
                    this.worker = new Worker(url);
                    URL.revokeObjectURL(url);
                    this.worker.onmessage = (e) => {
                        if (e.data.type === 'ready') resolve(e.data.version);
                        else if (e.data.type === 'progress') showProgress(e.data.event);
                        else this.answer(e.data);
                    };
                    this.worker.onerror = (e) => {
                        reject(new Error(e.message || 'the worker failed'));
                        this.answer({
                            type: 'refused',
                            message: 'The computation failed: ' + (e.message || 'worker error'),
                        });
                    };
                    // A copy goes over, so that a later fresh worker can have the bytes again.
                    this.worker.postMessage({ type: 'wasm', bytes: c.wasm.slice(0) });
                }),
        );
    }
    answer(data) {
        const p = this.pending;
        this.pending = null;
        if (p) p(data);
    }
    ask(msg, transfer) {
        return this.ready.then(
            () =>
                new Promise((resolve) => {
                    this.pending = resolve;
                    this.worker.postMessage(msg, transfer);
                }),
        );
    }
    // Whatever it was computing is dropped: nothing is written until a run ends.
    end() {
        if (this.worker) this.worker.terminate();
        this.answer({ type: 'stopped' });
    }
}

// The first worker runs every test; the others, made when a test first needs them, take shares
// of the pairs past the value lists.
let workers = [];
function startWorker() {
    workers = [new CoreWorker()];
    return workers[0].ready;
}
const ask = (msg, transfer) => workers[0].ask(msg, transfer);
function workerNumber(k) {
    while (workers.length <= k) workers.push(new CoreWorker());
    return workers[k];
}

// Each section has its own message area and status line, beside its own controls.
const areas = {
    cartesian: { error: 'error', status: 'status', button: 'run', stop: 'stop' },
    sortcount: {
        error: 'sortcount-error',
        status: 'sortcount-status',
        button: 'sortcount-run',
        stop: 'sortcount-stop',
    },
};
let busyArea = null;

// A message replaces whatever the status line said with where to look (`status`, by default
// "See the message below."). The message is brought into view and takes focus, unless a control
// of the page is at fault: that control takes it, marked invalid and described by the message.
function showError(area, text, { control = '', status = 'See the message below.' } = {}) {
    const el = $(areas[area].error);
    el.textContent = text;
    el.hidden = !text;
    markControl(text ? control : '', el);
    if (!text) return;
    setStatus(area, status);
    el.scrollIntoView({ block: 'nearest' });
    if (control) {
        $(control).focus({ preventScroll: true });
        $(control).scrollIntoView({ block: 'nearest' });
    } else el.focus({ preventScroll: true });
}
// The control at fault marked, the others of the message's section no longer.
function markControl(control, error) {
    const errorId = error.id;
    for (const id of Object.values(CONTROLS)) {
        const c = $(id);
        if (!error.closest('section').contains(c)) continue;
        c.dataset.describedBy ??= c.getAttribute('aria-describedby') || '';
        const by = [c.dataset.describedBy, id === control ? errorId : ''].filter(Boolean);
        if (by.length) c.setAttribute('aria-describedby', by.join(' '));
        else c.removeAttribute('aria-describedby');
        if (id === control) c.setAttribute('aria-invalid', 'true');
        else c.removeAttribute('aria-invalid');
    }
}
const setStatus = (area, text) => {
    $(areas[area].status).textContent = text || '';
};

function setBusy(area, busy, text) {
    const active = document.activeElement;
    const hadFocus =
        active === $(areas[area].stop) ||
        active === $(areas[area].button) ||
        active === document.body ||
        !active;
    for (const a of Object.values(areas)) {
        $(a.button).disabled = busy;
        $(a.stop).disabled = !busy;
    }
    $('progress').hidden = !(busy && area === 'cartesian');
    if (busy) {
        $('progress').removeAttribute('value');
        $('progress').removeAttribute('max');
    }
    busyArea = busy ? area : null;
    setStatus(area, text);
    // Focus stays where the user is: on Stop while a test runs, back on the button after.
    if (hadFocus) $(busy ? areas[area].stop : areas[area].button).focus();
}

let pairsTotal = 0,
    pairsDone = 0;
function showProgress(e) {
    const bar = $('progress');
    const counted = () => ` (${pairsDone} of ${plural(pairsTotal, 'pair')} done)`;
    if (e.step === 'share' && (e.event === 'began' || e.event === 'done')) {
        // A split test's pairs are counted by the page, as their parts come back.
    } else if (e.event === 'began') {
        pairsTotal = e.pairs;
        pairsDone = 0;
        // One step per pair and one for the report.
        bar.max = pairsTotal + 1;
        bar.value = 0;
        setStatus('cartesian', `Treatments read; comparing ${plural(pairsTotal, 'pair')}…`);
    } else if (e.event === 'differences' || e.event === 'sorting') {
        setStatus(
            'cartesian',
            `Pair ${e.i}–${e.j}: ${e.event === 'sorting' ? 'sorting the differences' : 'forming the differences'}` +
                counted(),
        );
    } else if (e.event === 'done') {
        bar.value = ++pairsDone;
        if (pairsDone === pairsTotal)
            setStatus('cartesian', 'Every pair compared; writing the report…');
    } else if (e.event === 'packing') {
        bar.value = pairsTotal + 1;
        setStatus('cartesian', 'Report written; handing the files to the page…');
    }
}

function treatmentCount() {
    if (chosen.some((c) => isTable(c.file.name))) return null; // known once the tables are read
    return chosen.length;
}

function listFiles() {
    const ul = $('file-list');
    ul.replaceChildren(
        ...chosen.map((c, i) => {
            const f = c.file;
            const li = document.createElement('li');
            const text = document.createElement('span');
            const size = `${f.size.toLocaleString('en')} bytes`;
            text.textContent = `${f.name} (${isTable(f.name) ? 'table, ' : ''}${size})${c.note ? ' ' + c.note : ''} `;
            // Name and B as the file's first fields give them; the test's own reading comes after Run.
            if (!isTable(f.name)) {
                f.slice(0, 4096)
                    .text()
                    .then((t) => {
                        const h = treatmentHeading(t);
                        c.B = h ? Number(h.B) : null;
                        if (h && li.isConnected)
                            text.textContent = `${f.name}: ${h.name}, B = ${h.B} (${size})${c.note ? ' ' + c.note : ''} `;
                    });
            }
            const b = document.createElement('button');
            b.type = 'button';
            b.textContent = 'Drop';
            b.setAttribute('aria-label', 'Drop ' + f.name);
            b.onclick = () => {
                chosen.splice(i, 1);
                listFiles();
                inputsChanged('cartesian');
                // Focus goes to the file now in the dropped one's place, or back to choosing files.
                const buttons = $('file-list').querySelectorAll('button');
                (buttons[Math.min(i, buttons.length - 1)] || $('treatment-files')).focus();
            };
            li.append(text, b);
            return li;
        }),
    );
    const n = chosen.length,
        tables = chosen.filter((c) => isTable(c.file.name)).length;
    $('files-summary').textContent =
        n === 0
            ? 'No files chosen.'
            : `${n} file${n > 1 ? 's' : ''} chosen` +
              (tables ? ` (${tables} table${tables > 1 ? 's' : ''})` : '') +
              '.';
}

// Two files of one name would share one place in the core's folder: a file chosen under a name
// already listed takes the listed one's place, and the list says so.
function addFiles(list) {
    const replaced = [];
    for (const f of list) {
        const i = chosen.findIndex((c) => c.file.name === f.name);
        if (i >= 0) {
            chosen[i] = { file: f, note: '— replaced the file of this name chosen before' };
            replaced.push(f.name);
        } else chosen.push({ file: f, note: '' });
    }
    listFiles();
    inputsChanged(
        'cartesian',
        replaced.length
            ? `${replaced.join(', ')}: chosen again; the new file replaces the one listed before.`
            : '',
    );
}

// What a section shows was made from its inputs as they were at its last run: a change of them
// withdraws it, and any message about them, until the next run, so that nothing shown or offered
// for download is stale. A run under way is stopped. `said` replaces the status line.
function inputsChanged(area, said = '') {
    const running = busyArea === area;
    const shown = (area === 'cartesian' ? last : lastSort) !== null || !$(areas[area].error).hidden;
    if (running) stop();
    showError(area, '');
    if (area === 'cartesian') clearResults();
    else clearSortResults();
    const press = area === 'cartesian' ? 'Run' : 'Sort and count';
    if (said) setStatus(area, said);
    else if (running)
        setStatus(
            area,
            `The inputs changed, so the run was stopped; nothing was written. Press ${press}.`,
        );
    else if (shown) setStatus(area, `The inputs changed: press ${press} for new results.`);
}

function clearResults() {
    last = null;
    $('results').hidden = true;
    for (const id of ['letters', 'pairs']) {
        $(id).tHead.replaceChildren();
        $(id).tBodies[0].replaceChildren();
    }
    showFigure(null);
    $('means-figure').replaceChildren();
    // The empty frame is not fitted: it keeps its height until the next table is, so that the
    // buttons below it do not jump while a new run's results appear.
    $('paper-table').onload = null;
    $('paper-table').removeAttribute('srcdoc');
    for (const id of ['parameter', 'f-value', 'sidak', 'notes', 'paper-status']) {
        $(id).textContent = '';
        $(id).removeAttribute('title');
    }
    $('download-details-zip').hidden = true;
}

function clearSortResults() {
    lastSort = null;
    $('sc-results').hidden = true;
    $('sc-chart').replaceChildren();
}

// A number as the screen shows it; where that is shorter than the report's text, the text is
// the element's title (shown on hover), and what copying takes.
function showNumber(el, ...parts) {
    const shown = parts.map((x) => (typeof x === 'object' ? screenNumber(x) : x)).join('');
    const report = parts.map((x) => (typeof x === 'object' ? x.text : x)).join('');
    el.textContent = shown;
    if (report !== shown) el.title = report;
    else el.removeAttribute('title');
}
const reportText = (cell) => cell.title || cell.textContent;

// A table's cells; each cell of a column carries its column's key for scripts that read it. A
// number as the core hands it ({ value, text }) keeps its exact value, to sort by.
function fillTable(table, columns, rows) {
    const tr = document.createElement('tr');
    for (const [key, heading] of columns) {
        const th = document.createElement('th');
        th.scope = 'col';
        th.textContent = heading;
        th.dataset.col = key;
        tr.append(th);
    }
    table.tHead.replaceChildren(tr);
    table.tBodies[0].replaceChildren(
        ...rows.map((r) => {
            const row = document.createElement('tr');
            columns.forEach(([key], k) => {
                const td = document.createElement('td');
                const x = r[k];
                if (typeof x === 'object') {
                    showNumber(td, x);
                    td.dataset.value = String(x.value);
                } else td.textContent = x;
                td.dataset.col = key;
                row.append(td);
            });
            return row;
        }),
    );
}

// The differences figure as a picture of the core's drawing, at the drawing's own size: an
// image runs nothing in it, and the page lays out one element where the drawing has thousands
// (14,000 for 20 treatments). The browser takes such a drawing in on the page's thread (half a
// second for 20 treatments), so the picture is drawn only once its place comes into view: the
// results show at once. Beyond ten pairs the figure comes folded, below the downloads.
let figureUrl = null;
let figureSvg = null;
const figureWatch = new IntersectionObserver(
    (entries) => entries.some((e) => e.isIntersecting) && drawFigure(),
    { rootMargin: '300px' },
);
function showFigure(svg, pairs) {
    figureWatch.disconnect();
    if (figureUrl) URL.revokeObjectURL(figureUrl);
    figureUrl = null;
    figureSvg = svg;
    $('figure-count').textContent = svg ? `${plural(pairs, 'histogram')}, one per pair` : '';
    if (!svg) return $('figure').replaceChildren();
    const img = document.createElement('img');
    const size = /<svg[^>]*?\swidth="([\d.]+)"[^>]*?\sheight="([\d.]+)"/.exec(svg);
    const [w, h] = size ? [Math.round(size[1]), Math.round(size[2])] : [600, 400];
    [img.width, img.height] = [w, h];
    // Until drawn, an empty picture of the drawing's size holds its place.
    img.src = `data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='${w}' height='${h}'/%3E`;
    img.alt = `Histograms of the differences of ${plural(pairs, 'pair')}`;
    $('figure').replaceChildren(img);
    $('figure-panel').open = pairs <= 10;
    figureWatch.observe($('figure'));
}
function drawFigure() {
    const img = $('figure').querySelector('img');
    if (!img || figureUrl || !figureSvg) return;
    figureWatch.disconnect();
    figureUrl = URL.createObjectURL(new Blob([figureSvg], { type: 'image/svg+xml' }));
    img.src = figureUrl;
}

// The drawing holds treatment names from the files: keep it to drawing, with nothing to run.
function showSvg(container, svg) {
    const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
    doc.querySelectorAll('script, foreignObject').forEach((n) => n.remove());
    doc.querySelectorAll('*').forEach((n) =>
        [...n.attributes].forEach((a) => {
            if (/^on/i.test(a.name) || /^\s*javascript:/i.test(a.value)) n.removeAttribute(a.name);
        }),
    );
    // Moved into the page, not copied: the differences figure of 20 treatments has 14,000 elements.
    container.replaceChildren(document.adoptNode(doc.documentElement));
}

function showCartesian(r) {
    last = r;
    const s = r.summary;
    const yes = (v) => (v ? 'yes' : 'no');
    $('parameter').textContent = s.parameter;
    showNumber($('f-value'), s.F, ' (', s.dfBetween, ', ', s.dfWithin, ')');
    showNumber($('sidak'), s.sidak);
    $('notes').textContent = s.notes.join(' ');
    fillTable(
        $('letters'),
        // The letters and the means first, so that a narrow screen shows them without
        // scrolling sideways.
        [
            ['treatment', 'Treatment'],
            ['letters', 'Letters'],
            ['mean', 'Bootstrap mean'],
            ['se', 'SE'],
            ['original', 'Original estimate'],
            ['n', 'n'],
            ['B', 'B'],
        ],
        s.treatments.map((t) => [t.name, t.letters, t.mean, t.se, t.original, t.n, t.B]),
    );
    alignLetters($('letters'));
    makeSortable($('letters'));
    // P and the verdicts first, so that a narrow screen shows them without scrolling sideways.
    fillTable(
        $('pairs'),
        [
            ['pair', 'Pair'],
            ['P', 'P'],
            ['at5', 'P ≤ 0.05'],
            ['sidak', 'Below Šidák'],
            ['mean', 'Mean difference'],
            ['tLower', 't lower'],
            ['tUpper', 't upper'],
            ['percentileLower', 'Percentile lower'],
            ['percentileUpper', 'Percentile upper'],
        ],
        s.pairs.map((p) => [
            `${p.a} − ${p.b}`,
            p.P,
            yes(p.atFivePercent),
            yes(p.belowSidak),
            p.mean,
            p.tLower,
            p.tUpper,
            p.percentileLower,
            p.percentileUpper,
        ]),
    );
    makeSortable($('pairs'));
    // Many pairs scroll in a box of their own, so that the downloads stay near.
    $('pairs').parentElement.classList.toggle('tall', s.pairs.length > 15);
    showFigure(s.figure, s.pairs.length);
    $('download-details-zip').hidden = !r.details;
    $('results').hidden = false;
    fillDecimals(s.paper.autoDecimals);
    showPaper();
}

// The core made the paper table at every number of decimals and the means figure in every style
// and width; the page shows and saves the ones chosen, as bytes the core wrote.
const utf8 = new TextDecoder();
function paperChoice() {
    const p = last.summary.paper;
    const d = Number($('paper-decimals').value);
    return {
        table: p.tables[d < 0 ? p.autoDecimals : d],
        figure: p.figures[`${$('means-style').value}-${$('means-width').value}`],
    };
}

// Automatic (the core's choice for this test) first; a number chosen before stays chosen.
function fillDecimals(auto) {
    const select = $('paper-decimals');
    const kept = select.value;
    select.replaceChildren(
        ...[-1, ...Array.from({ length: 13 }, (_, d) => d)].map((d) => {
            const o = document.createElement('option');
            o.value = String(d);
            o.textContent = d < 0 ? `automatic (${auto})` : String(d);
            return o;
        }),
    );
    select.value = kept && kept !== '' ? kept : '-1';
}

function fitTableFrame() {
    const frame = $('paper-table');
    try {
        frame.style.width = '';
        frame.style.height = '';
        const room = frame.clientWidth;
        // A table wider than its place (on a phone) shows whole, unwrapped, its box scrolling
        // sideways: its width is measured in a frame wide enough for any.
        const doc = frame.contentDocument;
        const table = doc.querySelector('table');
        if (table) {
            frame.style.width = '4000px';
            const margin = parseFloat(getComputedStyle(doc.body).marginLeft) || 0;
            const need = Math.ceil(table.getBoundingClientRect().right + margin) + 4;
            frame.style.width = need > room ? need + 'px' : '';
        }
        frame.style.height = doc.documentElement.scrollHeight + 4 + 'px';
    } catch {
        frame.style.width = '';
        frame.style.height = '';
    }
}
window.addEventListener('resize', () => last && fitTableFrame());

// The table is the core's HTML page, shown as it pastes into a word processor: in a frame of
// its own, sandboxed so that nothing in it runs, sized to what it holds.
function showPaper() {
    if (!last) return;
    const { table, figure } = paperChoice();
    const frame = $('paper-table');
    frame.onload = fitTableFrame;
    frame.srcdoc = utf8.decode(table.html);
    showSvg($('means-figure'), utf8.decode(figure.svg));
    // On screen at 1.5 times its printed size (its text is 7 to 8 points), on a phone at most
    // the screen's width.
    const svg = $('means-figure').querySelector('svg');
    svg.style.width = `${((figure.widthMm / 25.4) * 96 * 1.5).toFixed(1)}px`;
}

// Each letter in a column of its own (a monospaced place per letter, a to t), so that the
// treatments sharing a letter show it one under the other; the cell's text stays the letters.
function alignLetters(table) {
    for (const td of table.querySelectorAll('td[data-col="letters"]')) {
        let at = 0;
        td.replaceChildren(
            ...[...td.textContent].map((letter) => {
                const place = letter.charCodeAt(0) - 97;
                const span = document.createElement('span');
                span.textContent = letter;
                if (place > at) span.style.marginLeft = `${place - at}ch`;
                at = Math.max(at, place) + 1;
                return span;
            }),
        );
    }
}

// Each heading of a table is a button that sorts by its column (by mouse, Enter or Space), and
// again the other way; the heading sorted by says so (aria-sort). Numbers sort as numbers.
function makeSortable(table) {
    const ths = [...table.tHead.rows[0].cells];
    ths.forEach((th, c) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'sort';
        button.append(...th.childNodes);
        th.replaceChildren(button);
        button.onclick = () => {
            const dir = th.getAttribute('aria-sort') === 'ascending' ? -1 : 1;
            ths.forEach((o) => o.removeAttribute('aria-sort'));
            th.setAttribute('aria-sort', dir > 0 ? 'ascending' : 'descending');
            const rows = [...table.tBodies[0].rows];
            // A number by its exact value, not by the digits shown.
            const key = (cell) => cell.dataset.value ?? reportText(cell);
            rows.sort((a, b) => {
                const x = key(a.cells[c]),
                    y = key(b.cells[c]);
                const nx = Number(x),
                    ny = Number(y);
                const d =
                    x !== '' && y !== '' && !isNaN(nx) && !isNaN(ny)
                        ? Math.sign(nx - ny) || 0
                        : x.localeCompare(y);
                return d * dir;
            });
            table.tBodies[0].append(...rows);
        };
    });
}

function tableTsv(table) {
    return [...table.rows].map((r) => [...r.cells].map(reportText).join('\t')).join('\n') + '\n';
}

function download(name, data, type) {
    const url = URL.createObjectURL(data instanceof Blob ? data : new Blob([data], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// A drawing as a PNG on white, by default at twice the screen's pixel ratio.
function svgPng(svg, size) {
    return new Promise((resolve, reject) => {
        const img = new Image();
        const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
        img.onload = () => {
            const scale = (window.devicePixelRatio || 1) * 2;
            const c = document.createElement('canvas');
            [c.width, c.height] = size
                ? size(img)
                : [Math.round(img.width * scale), Math.round(img.height * scale)];
            const g = c.getContext('2d');
            g.fillStyle = '#fff';
            g.fillRect(0, 0, c.width, c.height);
            g.drawImage(img, 0, 0, c.width, c.height);
            URL.revokeObjectURL(url);
            c.toBlob(resolve, 'image/png');
        };
        img.onerror = () => {
            URL.revokeObjectURL(url);
            reject(new Error('The drawing could not be turned into a picture.'));
        };
        img.src = url;
    });
}

// The PNG's resolution chunk (pHYs, pixels per metre), which a canvas does not write, put after
// its header chunk so that a word processor places the picture at its printed size.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}
async function withResolution(png, dpi) {
    const bytes = new Uint8Array(await png.arrayBuffer());
    const perMetre = Math.round(dpi / 0.0254);
    const chunk = new Uint8Array(21);
    const view = new DataView(chunk.buffer);
    view.setUint32(0, 9);
    chunk.set([0x70, 0x48, 0x59, 0x73], 4); // "pHYs"
    view.setUint32(8, perMetre);
    view.setUint32(12, perMetre);
    chunk[16] = 1; // the unit is the metre
    view.setUint32(17, crc32(chunk.subarray(4, 17)));
    const headerEnd = 8 + 25; // the signature, then IHDR (length, type, 13 bytes, CRC)
    return new Blob([bytes.subarray(0, headerEnd), chunk, bytes.subarray(headerEnd)], {
        type: 'image/png',
    });
}

// The means figure as a PNG at 600 dpi of its printed size, as the desktop program makes it.
const MEANS_DPI = 600;
function meansPng(figure) {
    const pixels = (mm) => Math.round((mm / 25.4) * MEANS_DPI);
    return svgPng(utf8.decode(figure.svg), () => [
        pixels(figure.widthMm),
        pixels(figure.heightMm),
    ]).then((png) => withResolution(png, MEANS_DPI));
}

// The page's controls that a refusal of the core can name.
const CONTROLS = {
    transform: 'transform',
    code: 'code',
    decimals: 'decimals',
    kind: 'kind',
    file: 'sortcount-file',
};
// A run refused, by the page or the core: the message, with nothing else on show.
function refuse(area, r) {
    setBusy(area, false);
    showError(area, r.message, {
        control: CONTROLS[r.control] || '',
        status: 'Not run: see the message below.',
    });
}

// Reads the files one by one, checking each first; null when the run was stopped meanwhile.
// The files are checked, then read, all at once: each read waits on the browser, not on the
// page, so twenty small files take little longer than one. The first problem in the list's
// order is the one told. Of the files that `whole` leaves out only the first HEADING_BYTES are
// read; they keep their File for a worker to read.
const HEADING_BYTES = 4096;
async function readFiles(files, number, area, whole = () => true) {
    if (files.length > 1) setStatus(area, `Reading ${files.length} files…`);
    const problems = await Promise.all(files.map((f) => checkInputFile(f)));
    if (number !== runNumber) return null;
    const problem = problems.find(Boolean);
    if (problem) throw new Error(problem);
    const read = await Promise.all(
        files.map((f) => (whole(f) ? f : f.slice(0, HEADING_BYTES)).arrayBuffer()),
    );
    if (number !== runNumber) return null;
    return files.map((f, k) => ({ name: f.name, bytes: read[k], file: whole(f) ? null : f }));
}

function detailProblem() {
    if (!$('detail-files').checked) return '';
    const Bs = chosen.map((c) => c.B);
    if (Bs.some((B) => !(B > 0))) return '';
    let sum = 0;
    for (let i = 0; i < Bs.length; ++i)
        for (let j = i + 1; j < Bs.length; ++j) sum += Bs[i] * Bs[j];
    return sum > MAX_DETAIL_DIFFERENCES
        ? `Detail files would list ${sum.toLocaleString('en')} differences; the page writes them for at most ${MAX_DETAIL_DIFFERENCES.toLocaleString('en')} (B × B summed over the pairs). Untick Detail files, or use the desktop program.`
        : '';
}

// Pairs of more differences than a value list holds (B_i x B_j above 4,000,005) are computed
// on their own, from the sorted samples, and so can be computed in parallel. Whether a test has
// any is told by the files' B (a table: by its lines, one value a line at least).
const LIST_CAPACITY = 4000005;
function pastTheLists(files) {
    const Bs = [];
    for (const f of files) {
        const bytes = new Uint8Array(f.bytes);
        if (isTable(f.name)) {
            let lines = 0;
            for (const b of bytes) if (b === 10 && ++lines > 2001) return true;
        } else {
            const h = treatmentHeading(utf8.decode(bytes.subarray(0, HEADING_BYTES)));
            if (h) Bs.push(Number(h.B));
        }
    }
    Bs.sort((a, b) => b - a);
    return Bs.length > 1 && Bs[0] * Bs[1] > LIST_CAPACITY;
}

// How many workers share such pairs: one per processor core up to four, each holding the values
// (about four times the files' bytes), within about 2 GiB in all; or as the page is told
// (data-workers on the body, for tests and timings). Below about 16 MiB of files, a second
// worker's start and its copy of the values cost more than its share saves.
const SHARED_FROM_BYTES = 16 * MIB;
function workerCount(files) {
    const told = Number(document.body.dataset.workers);
    if (told >= 1) return Math.floor(told);
    const bytes = files.reduce((sum, f) => sum + f.size, 0);
    if (bytes < SHARED_FROM_BYTES) return 1;
    const fit = Math.floor((2 * 1024 ** 3) / (4 * bytes));
    return Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 4, fit));
}

// Every worker parses its share of the treatment files (each file as the core reads it) and is
// given the others' values, reads the treatments and computes the pairs past the lists handed
// to it; the first then finishes the test with all of them: the same files, byte for byte, as
// one worker computing every pair. `sources` are the chosen files, read again for a test that
// must run whole.
async function splitRun(files, sources, options, number) {
    const count = workerCount(sources);
    document.body.dataset.lastRunWorkers = String(count);
    pairsTotal = 0;
    pairsDone = 0;
    const names = files.map((f) => ({ name: f.name }));
    // Worker k reads the treatment files at places share, share + count, ... (the first, which
    // also finishes the test, the last share: the smallest where they do not divide evenly),
    // each from its File: the workers read their files side by side, and the page copies
    // nothing. The tables, read here whole, go to every worker (copied before the first is
    // handed over).
    const shareOf = (k) => count - 1 - k;
    const inputs = Array.from({ length: count }, (_, k) =>
        files
            .filter((f, p) => isTable(f.name) || p % count === shareOf(k))
            .map((f) =>
                f.file
                    ? { name: f.name, file: f.file }
                    : { name: f.name, bytes: k > 0 ? f.bytes.slice(0) : f.bytes },
            ),
    );
    const read = await Promise.all(
        inputs.map((input, k) =>
            workerNumber(k).ask(
                { type: 'read', files: input, names, ...options },
                input.filter((f) => f.bytes).map((f) => f.bytes),
            ),
        ),
    );
    if (number !== runNumber) return { type: 'stopped' };
    // A file refused: the test run whole in the first worker names the fault it meets first,
    // as one worker would, from the files read whole here.
    if (read.some((r) => r.type !== 'values')) {
        const again = await readFiles(sources, number, 'cartesian');
        if (!again) return { type: 'stopped' };
        return ask(
            { type: 'cartesian', files: again, ...options },
            again.map((f) => f.bytes),
        );
    }
    // Each worker begins the test and sorts its share of the treatments (a million values take
    // about a tenth of a second), which go with its next pairs to the others: no treatment is
    // sorted twice. A worker begun takes the next pair whose treatments are sorted, by it or by
    // another, while the others still sort.
    setStatus('cartesian', 'Treatments read; sorting them…');
    const begins = read.map((_, k) => {
        const given = read.flatMap((r, m) => (m === k ? [] : r.values));
        // Between two workers each value list goes to one other: it is handed over, not
        // copied. So are the sorted treatments.
        const transfer = count === 2 ? given.map((v) => v.first.values.buffer) : [];
        return workerNumber(k).ask(
            {
                type: 'begin',
                files: names,
                given,
                ...options,
                finishing: k === 0,
                sortShare: k,
                sortShares: count,
            },
            transfer,
        );
    });
    const allBegun = Promise.all(begins);
    const sorted = new Map();
    const has = Array.from({ length: count }, () => new Set());
    let pending = null;
    let pairList = null;
    let failed = null;
    // Each pair in two parts, its results and its histogram (each about a fifth of a second at a
    // million values a side), so that the last pairs keep both workers busy; put together here.
    const computed = new Map();
    const partsIn = (x) => {
        const key = `${x.i},${x.j}`;
        const whole = computed.has(key);
        computed.set(key, { ...computed.get(key), ...x });
        if (!whole) return;
        $('progress').value = ++pairsDone;
        if (pairsDone === pairsTotal)
            setStatus('cartesian', 'Every pair compared; writing the report…');
    };
    const live = () => !failed && number === runNumber;
    // A worker begun takes parts of pairs until none is left.
    const takePairs = async (k, b) => {
        if (!pending) {
            pairList = b.pairList;
            pending = pairList.flatMap((_, p) => [
                { p, part: 'results' },
                { p, part: 'histogram' },
            ]);
            pairsTotal = pairList.length;
            $('progress').max = pairsTotal + 1;
            setStatus('cartesian', `Treatments read; comparing ${plural(pairsTotal, 'pair')}…`);
        }
        for (const x of b.sorted) {
            sorted.set(x.t, x);
            has[k].add(x.t);
        }
        // The pairs go out one at a time to whichever worker is free: pairs of one size
        // still take unequal times, and a worker may be slowed by the others.
        while (pending.length && live()) {
            let at = pending.findIndex((x) => pairList[x.p].every((t) => sorted.has(t)));
            if (at < 0) {
                // Another worker still sorts: once all are begun, any pair will do.
                if (sorted.size < new Set(pairList.flat()).size) await allBegun;
                if (!live() || !pending.length) break;
                at = Math.max(
                    0,
                    pending.findIndex((x) => pairList[x.p].every((t) => sorted.has(t))),
                );
            }
            const { p, part } = pending.splice(at, 1)[0];
            const give = [...sorted.values()].filter((x) => !has[k].has(x.t));
            for (const x of give) has[k].add(x.t);
            const r = await workerNumber(k).ask(
                { type: 'pair', share: p, shares: pairList.length, part, sorted: give },
                count === 2 ? give.map((x) => x.values.buffer) : [],
            );
            if (r.type === 'share') r.pairs.forEach(partsIn);
            else failed = failed || r;
        }
    };
    await Promise.all(
        begins.map(async (begun, k) => {
            const b = await begun;
            if (b.type !== 'begun') failed = failed || b;
            else if (live()) await takePairs(k, b);
            // The others' tests are done with, or failed: their memory goes before the report
            // is made.
            if (k > 0 && number === runNumber) await workerNumber(k).ask({ type: 'drop' });
        }),
    );
    if (number !== runNumber) return { type: 'stopped' };
    if (failed) return failed;
    return ask({ type: 'finish', given: [...computed.values()] });
}

async function runCartesian() {
    const number = ++runNumber;
    showError('cartesian', '');
    clearResults();
    const started = performance.now();
    const count = treatmentCount();
    const refused = (message) => refuse('cartesian', { message });
    if (chosen.length === 0)
        return refused('Choose the treatment files first (or try the example data).');
    if (count !== null && (count < 2 || count > 20))
        return refused(
            `A test compares 2 to 20 treatments: choose one file each, or a .csv table that holds them (${plural(count, 'treatment file')} chosen).`,
        );
    const total = chosen.reduce((sum, c) => sum + c.file.size, 0);
    if (total > MAX_TOTAL_BYTES)
        return refused(
            `The ${chosen.length} files hold ${(total / MIB).toFixed(1)} MiB together; a test takes at most ${MAX_TOTAL_BYTES / MIB} MiB.`,
        );
    const tooMany = detailProblem();
    if (tooMany) return refused(tooMany);
    setBusy('cartesian', true, 'Reading the files…');
    try {
        const options = {
            transform: $('transform').value,
            code: $('code').value.trim(),
            reversed: $('reversed').checked,
            parameter: $('table-parameter').value.trim(),
            detailFiles: $('detail-files').checked,
            flowRecord: $('flow-record').checked,
        };
        const sources = chosen.map((c) => c.file);
        // A test that may share its pairs between workers reads only the headings of its
        // treatment files here, and whole files once it knows it will not.
        const mayShare = !options.detailFiles && !options.flowRecord && workerCount(sources) > 1;
        let files = await readFiles(
            sources,
            number,
            'cartesian',
            mayShare ? (f) => isTable(f.name) : undefined,
        );
        if (!files) return;
        const shares = mayShare && pastTheLists(files);
        if (mayShare && !shares) {
            files = await readFiles(sources, number, 'cartesian');
            if (!files) return;
        }
        setStatus('cartesian', 'Reading the treatments…');
        document.body.dataset.lastRunWorkers = '1';
        const r = shares
            ? await splitRun(files, sources, options, number)
            : await ask(
                  { type: 'cartesian', files, ...options },
                  files.map((f) => f.bytes),
              );
        if (number !== runNumber || r.type === 'stopped') return;
        if (r.type === 'refused') return refuse('cartesian', r);
        showCartesian(r);
        const seconds = ((performance.now() - started) / 1000).toFixed(2);
        setBusy(
            'cartesian',
            false,
            `Done in ${seconds} s: ${plural(r.summary.treatments.length, 'treatment')}, ${plural(r.summary.pairs.length, 'pair')}.`,
        );
        document.body.dataset.lastRunMs = String(performance.now() - started);
        bringIntoView('cartesian', 'results');
    } catch (e) {
        if (number !== runNumber) return;
        refuse('cartesian', { message: e.message });
    }
}

async function runSortCount() {
    const number = ++runNumber;
    showError('sortcount', '');
    clearSortResults();
    const f = $('sortcount-file').files[0];
    if (!f)
        return refuse('sortcount', {
            message: 'Choose a file to sort and count.',
            control: 'file',
        });
    const decimals = $('decimals').value.trim() === '' ? -1 : Number($('decimals').value);
    setBusy('sortcount', true, 'Reading the file…');
    try {
        const files = await readFiles([f], number, 'sortcount');
        if (!files) return;
        setStatus('sortcount', 'Sorting and counting…');
        const r = await ask(
            {
                type: 'sortcount',
                file: files[0],
                kind: $('kind').value,
                decimals,
                serials: $('serials').checked,
                column: $('sortcount-column').value.trim(),
            },
            [files[0].bytes],
        );
        if (number !== runNumber || r.type === 'stopped') return;
        if (r.type === 'refused') return refuse('sortcount', r);
        lastSort = r;
        if (r.chart) {
            lastSort.svg = sortCountSvg(r.chart);
            showSvg($('sc-chart'), lastSort.svg);
        } else {
            $('sc-chart').textContent =
                r.classCount > 0
                    ? `No chart: ${r.classCount.toLocaleString('en')} classes are more than the chart draws, or results have none.`
                    : 'No chart for this kind of file.';
        }
        for (const id of ['download-chart-svg', 'download-chart-png']) $(id).disabled = !r.chart;
        $('sc-results').hidden = false;
        bringIntoView('sortcount', 'sc-results');
        setBusy(
            'sortcount',
            false,
            `Done: ${plural(r.classCount, 'class', 'classes')}. Files: ${Object.values(r.files)
                .map((x) => x.name)
                .join(', ')}.`,
        );
    } catch (e) {
        if (number !== runNumber) return;
        refuse('sortcount', { message: e.message });
    }
}

// Results that begin below the window's edge are brought up, their section's Run row at the top:
// the status line, and under it the results, where the user looks next.
function bringIntoView(area, results) {
    if ($(results).getBoundingClientRect().top > innerHeight - 160)
        $(areas[area].button).parentElement.scrollIntoView({ block: 'start' });
}

function stop() {
    ++runNumber;
    const area = busyArea || 'cartesian';
    // Nothing is written anywhere until a run ends, so ending the workers loses nothing.
    for (const w of workers) w.end();
    if (area === 'cartesian') clearResults();
    else clearSortResults();
    setBusy(area, false, 'Stopped; nothing was written.');
    startWorker();
}

function loadExamples() {
    chosen = [];
    addFiles(EXAMPLES.map(([name, text]) => new File([text], name, { type: 'text/plain' })));
    setStatus('cartesian', 'The five example treatments are chosen: press Run.');
    // Run is the next step: focus there brings it, and the status line, into view.
    $('run').focus();
}

$('treatment-files').addEventListener('change', (e) => {
    addFiles(e.target.files);
    e.target.value = '';
});
// Files dragged onto the test's section are added as if chosen.
const cartSection = $('cart-h').parentElement;
cartSection.addEventListener('dragover', (e) => {
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
});
cartSection.addEventListener('drop', (e) => {
    e.preventDefault();
    addFiles(e.dataTransfer.files);
});
$('clear-files').onclick = () => {
    chosen = [];
    listFiles();
    inputsChanged('cartesian', 'No files chosen.');
};
$('example-data').onclick = loadExamples;
for (const [id, event] of [
    ['transform', 'change'],
    ['table-parameter', 'input'],
    ['code', 'input'],
    ['reversed', 'change'],
    ['detail-files', 'change'],
    ['flow-record', 'change'],
])
    $(id).addEventListener(event, () => inputsChanged('cartesian'));
for (const [id, event] of [
    ['sortcount-file', 'change'],
    ['kind', 'change'],
    ['sortcount-column', 'input'],
    ['decimals', 'input'],
    ['serials', 'change'],
])
    $(id).addEventListener(event, () => inputsChanged('sortcount'));
// The example files as the repository holds them, for a first user to see what a file looks like.
$('download-example-treatment').onclick = () =>
    download(EXAMPLES[0][0], EXAMPLES[0][1], 'text/plain');
$('download-example-table').onclick = () =>
    download(EXAMPLE_TABLE[0], EXAMPLE_TABLE[1], 'text/csv');
// Sort-and-count's example: the first example treatment, as bootstrap results.
$('sortcount-example').onclick = () => {
    const [name, text] = EXAMPLES[0];
    const chosenFiles = new DataTransfer();
    chosenFiles.items.add(new File([text], name, { type: 'text/plain' }));
    $('sortcount-file').files = chosenFiles.files;
    $('kind').value = 'boot';
    $('sortcount-column').value = '';
    inputsChanged('sortcount', `The example ${name} is chosen: press Sort and count.`);
    $('sortcount-run').focus();
};
$('run').onclick = runCartesian;
$('stop').onclick = stop;
$('sortcount-stop').onclick = stop;
$('sortcount-run').onclick = runSortCount;
const copy = (table, what) =>
    navigator.clipboard.writeText(tableTsv($(table))).then(
        () => setStatus('cartesian', `${what} copied.`),
        () =>
            setStatus(
                'cartesian',
                'The browser refused the clipboard; select the table and copy it instead.',
            ),
    );
$('copy-letters').onclick = () => copy('letters', 'Treatments');
$('copy-pairs').onclick = () => copy('pairs', 'Pairs');
const saveFile = (f, type) => f && download(f.name, f.bytes, type);
const stem = () => last.files.report.name.replace(/\.txt$/, '');
$('download-report').onclick = () => last && saveFile(last.files.report, 'text/plain');
$('download-pairs-csv').onclick = () => last && saveFile(last.files['pairs-csv'], 'text/csv');
$('download-treatments-csv').onclick = () =>
    last && saveFile(last.files['treatments-csv'], 'text/csv');
$('download-details-zip').onclick = () => last && saveFile(last.details, 'application/zip');
$('download-figure-svg').onclick = () =>
    last && download(stem() + ' figure.svg', last.summary.figure, 'image/svg+xml');
// A picture drawn while the inputs change is of a result withdrawn meanwhile: it is dropped.
const pictureOf = (area, of, draw, name) => {
    const result = of();
    if (!result) return;
    const saveAs = name();
    draw().then(
        (b) => of() === result && download(saveAs, b),
        (e) => of() === result && showError(area, e.message),
    );
};
$('download-figure-png').onclick = () =>
    pictureOf(
        'cartesian',
        () => last,
        () => svgPng(last.summary.figure),
        () => stem() + ' figure.png',
    );
const PAPER_TYPES = {
    csv: 'text/csv',
    md: 'text/markdown',
    html: 'text/html',
    tex: 'application/x-tex',
};
for (const [format, type] of Object.entries(PAPER_TYPES))
    $(`download-paper-${format}`).onclick = () =>
        last && download(`${stem()} table.${format}`, paperChoice().table[format], type);
$('download-means-svg').onclick = () =>
    last && download(stem() + ' means.svg', paperChoice().figure.svg, 'image/svg+xml');
$('download-means-png').onclick = () =>
    pictureOf(
        'cartesian',
        () => last,
        () => meansPng(paperChoice().figure),
        () => stem() + ' means.png',
    );
for (const id of ['paper-decimals', 'means-style', 'means-width']) $(id).onchange = showPaper;
// HTML for a word processor, with the Markdown table as the plain text beside it.
$('copy-paper-table').onclick = () => {
    if (!last) return;
    const { table } = paperChoice();
    const [html, text] = [utf8.decode(table.html), utf8.decode(table.md)];
    const said = (what) => ($('paper-status').textContent = what);
    (typeof ClipboardItem === 'function'
        ? navigator.clipboard.write([
              new ClipboardItem({
                  'text/html': new Blob([html], { type: 'text/html' }),
                  'text/plain': new Blob([text], { type: 'text/plain' }),
              }),
          ])
        : navigator.clipboard.writeText(text)
    ).then(
        () => said('Table copied: paste it into a word processor.'),
        () => said('The browser refused the clipboard; download the HTML table instead.'),
    );
};
$('download-sorted').onclick = () => lastSort && saveFile(lastSort.files.sorted, 'text/plain');
$('download-percentiles').onclick = () =>
    lastSort && saveFile(lastSort.files.percentile, 'text/plain');
$('download-counts').onclick = () => lastSort && saveFile(lastSort.files.counts, 'text/plain');
const chartStem = () => lastSort.files.sorted.name.replace(/\.[^.]*$/, '');
$('download-chart-svg').onclick = () =>
    lastSort && lastSort.svg && download(chartStem() + ' chart.svg', lastSort.svg, 'image/svg+xml');
$('download-chart-png').onclick = () =>
    lastSort?.svg &&
    pictureOf(
        'sortcount',
        () => lastSort,
        () => svgPng(lastSort.svg),
        () => chartStem() + ' chart.png',
    );

setStatus('cartesian', 'Loading the core…');
startWorker().then(
    (v) => {
        version = v;
        setStatus('cartesian', 'Ready: choose treatment files, or try the example data.');
        $('version').textContent = version;
        $('cite-version').textContent = version;
        document.body.dataset.readyMs = String(Math.round(performance.now()));
        document.body.dataset.ready = 'true';
        // The workers that share large tests, ready before the first such test.
        for (let k = 1; k < Math.min(navigator.hardwareConcurrency || 1, 4); ++k) workerNumber(k);
    },
    (e) => showError('cartesian', 'The core could not be loaded: ' + e.message),
);
