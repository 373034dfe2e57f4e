// The dialogue services as prompts on a terminal, for machines without a display.
#pragma once

#include <iosfwd>

#include "shell/base/StopToken.h"
#include "shell/state/Dialogues.h"

namespace vortel {

// Standard input ended while a dialogue waited. Not a std::exception, so that no command turns
// it into a message: it ends the program run, and any output file not yet complete is dropped.
struct EndOfInput {};

class TerminalDialogues : public Dialogues {
public:
    TerminalDialogues(std::istream& in, std::ostream& out) : m_in(in), m_out(out) {}

    Answer AskYesNo(const std::string& message, const std::string& title) override;
    Answer AskYesNoAdvised(const std::string& message, const std::string& title,
                           Answer advised) override;
    Answer AskYesNoCancel(const std::string& message, const std::string& title) override;
    Answer Notify(const std::string& message, const std::string& title) override;
    std::string AskText(const std::string& prompt, const std::string& title,
                        const std::string& defaultText) override;
    std::optional<std::string> AskTextOrCancel(const std::string& prompt, const std::string& title,
                                               const std::string& defaultText) override;
    void Beep() override;
    bool HasButtons() const override { return false; }

    // A request on this token (Ctrl+C) gives up the question waiting, or about to be asked,
    // with CommandStopped; null, and questions are not given up.
    void WatchStop(const StopToken* stop) { m_stop = stop; }

    // One line of input with its line end removed; throws EndOfInput at the end.
    std::string ReadLine();

protected:
    std::optional<std::string> PickFile(const std::string& title) override;

private:
    void Heading(const std::string& title, const std::string& message);
    // Asks until one of the answers is typed (first letter or whole word, any case); Enter
    // gives `onEnter`, which the prompt shows.
    Answer Choose(const std::string& choices, bool cancel, Answer onEnter);

    std::istream& m_in;
    std::ostream& m_out;
    const StopToken* m_stop = nullptr;
};

}  // namespace vortel
