#pragma once
// What the core needs from whichever front end drives it: the window, the command line or a test.
// The core never opens a window and never prints; it calls these instead. Texts are UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

enum class StatusTone { Normal, Working, Done };  // default colour, blue while working, red when done

enum class MessageIcon { Critical, Exclamation, Information, Question };

class Frontend {
public:
    virtual ~Frontend() = default;
    virtual void setStatus(std::string_view text, StatusTone tone) = 0;
    // title empty: the application title "Velmo V1.3.4".
    virtual void showMessage(MessageIcon icon, std::string_view text, std::string_view title = {}) = 0;
    // Yes/No or OK/Cancel; true for Yes/OK.
    virtual bool confirm(std::string_view question, MessageIcon icon) = 0;
    virtual std::optional<std::string> askText(std::string_view prompt, std::string_view title,
                                               std::string_view initial) = 0;
    virtual void setWaitCaption(std::string_view caption) = 0;
    // Lets the user interface breathe during long work; false once the user has cancelled.
    virtual bool keepResponsive() = 0;
};

inline constexpr std::string_view kAppTitle = "Velmo V1.3.4";

}  // namespace velmo
