#pragma once
// The command line's front end: status on stderr, messages with error:/warning: prefixes, questions
// answered by --yes or on the terminal.

#include <string>

#include "frontend.h"

namespace velmo::cli {

class CliFrontend final : public Frontend {
public:
    explicit CliFrontend(bool assumeYes = false, bool quiet = false) : assumeYes_(assumeYes), quiet_(quiet) {}

    void setStatus(std::string_view text, StatusTone tone) override;
    void showMessage(MessageIcon icon, std::string_view text, std::string_view title = {}) override;
    bool confirm(std::string_view question, MessageIcon icon) override;
    std::optional<std::string> askText(std::string_view prompt, std::string_view title,
                                       std::string_view initial) override;
    void setWaitCaption(std::string_view caption) override;
    // False once Ctrl-C was pressed while cancelOnInterrupt() is on.
    bool keepResponsive() override;

    // While on, Ctrl-C (or a termination or hang-up signal) cancels the work that asks keepResponsive (a
    // wait for helper programs) instead of ending velmo-cli at once, so what the work started is ended
    // with it.
    void cancelOnInterrupt(bool on);

    void setAssumeYes(bool yes) { assumeYes_ = yes; }
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Whether an error message was shown: commands turn it into a non-zero exit.
    bool errorShown() const { return errorShown_; }

private:
    bool assumeYes_;
    bool quiet_;
    bool errorShown_ = false;
    std::string lastWorkingKey_;  // the last working status, without its moving dots
};

}  // namespace velmo::cli
