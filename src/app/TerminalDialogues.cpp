#include "app/TerminalDialogues.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace vortel {
namespace {

// Typed at a text or file prompt, it stands for the dialogue's Cancel button.
constexpr const char* CancelWord = ":cancel";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const char* Word(Answer a) {
    switch (a) {
        case Answer::Yes:
            return "Yes";
        case Answer::No:
            return "No";
        default:
            return "OK";
    }
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string TerminalDialogues::ReadLine() {
    StopIfRequested(m_stop);
    m_out.flush();
    std::string line;
    if (!std::getline(m_in, line)) {
        // Ctrl+C breaks off the wait for a line: the question is given up with its command,
        // and the input goes on for the menu.
        if (m_stop != nullptr && m_stop->Requested()) {
            m_in.clear();
            if (&m_in == &std::cin) std::clearerr(stdin);
            m_out << "\n";
            throw CommandStopped();
        }
        throw EndOfInput{};
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void TerminalDialogues::Heading(const std::string& title, const std::string& message) {
    m_out << "\n== " << title << " ==\n";
    if (!message.empty()) m_out << message << (message.back() == '\n' ? "" : "\n");
}

Answer TerminalDialogues::Choose(const std::string& choices, bool cancel, Answer onEnter) {
    for (;;) {
        m_out << choices << " [" << Word(onEnter) << "]? ";
        const std::string answer = Lower(Trimmed(ReadLine()));
        if (answer.empty()) return onEnter;
        if (answer == "y" || answer == "yes") return Answer::Yes;
        if (answer == "n" || answer == "no") return Answer::No;
        if (answer == "o" || answer == "ok") return Answer::Ok;
        if (cancel && (answer == "c" || answer == "cancel")) return Answer::Cancel;
    }
}

// Enter answers as the window's default button does: Yes, unless the message advises No.
Answer TerminalDialogues::AskYesNo(const std::string& message, const std::string& title) {
    return AskYesNoAdvised(message, title, Answer::Yes);
}

Answer TerminalDialogues::AskYesNoAdvised(const std::string& message, const std::string& title,
                                          Answer advised) {
    Heading(title, message);
    for (;;) {
        const Answer a =
            Choose("(Y)es / (N)o", false, advised == Answer::No ? Answer::No : Answer::Yes);
        if (a != Answer::Ok) return a;
    }
}

Answer TerminalDialogues::AskYesNoCancel(const std::string& message, const std::string& title) {
    Heading(title, message);
    for (;;) {
        const Answer a = Choose("(Y)es / (N)o / (C)ancel", true, Answer::Yes);
        if (a != Answer::Ok) return a;
    }
}

Answer TerminalDialogues::Notify(const std::string& message, const std::string& title) {
    Heading(title, message);
    while (Choose("(O)K", false, Answer::Ok) != Answer::Ok) {
    }
    return Answer::Ok;
}

std::string TerminalDialogues::AskText(const std::string& prompt, const std::string& title,
                                       const std::string& defaultText) {
    return AskTextOrCancel(prompt, title, defaultText).value_or(std::string());
}

std::optional<std::string> TerminalDialogues::AskTextOrCancel(const std::string& prompt,
                                                              const std::string& title,
                                                              const std::string& defaultText) {
    Heading(title, prompt);
    m_out << "[" << defaultText << "] (Enter keeps it; " << CancelWord << " cancels): ";
    const std::string answer = ReadLine();
    if (answer == CancelWord) return std::nullopt;
    return answer.empty() ? defaultText : answer;
}

void TerminalDialogues::Beep() { m_out << '\a'; }

std::optional<std::string> TerminalDialogues::PickFile(const std::string& title) {
    Heading(title, "");
    for (;;) {
        m_out << "File (" << CancelWord << " cancels): ";
        const std::string answer = Trimmed(ReadLine());
        if (answer == CancelWord) return std::nullopt;
        // Like the open-file dialogue, only a file that exists can be chosen. A name without
        // its folder is the shell's: it is looked for in the folder the program was started
        // in, whatever folder an earlier choice made current.
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(answer, ec);
        if (!answer.empty() && !ec && std::filesystem::is_regular_file(path, ec))
            return path.string();
        m_out << "No such file: " << answer << "\n";
    }
}

}  // namespace vortel
