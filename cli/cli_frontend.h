#pragma once
// The command line's front end: status on stderr, messages with error:/warning: prefixes, questions
// answered by --yes or on the terminal.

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
    bool keepResponsive() override { return true; }

    void setAssumeYes(bool yes) { assumeYes_ = yes; }
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Whether an error message was shown: commands turn it into a non-zero exit.
    bool errorShown() const { return errorShown_; }

private:
    bool assumeYes_;
    bool quiet_;
    bool errorShown_ = false;
};

}  // namespace velmo::cli
