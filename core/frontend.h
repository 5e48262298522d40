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
    // Shows the wait window (hiding the main window) with the caption, or changes its caption.
    virtual void setWaitCaption(std::string_view caption) = 0;
    // Closes the wait window and shows the main window again.
    virtual void endWait() {}
    // Lets the user interface breathe during long work; false once the user has cancelled.
    virtual bool keepResponsive() = 0;
};

inline constexpr std::string_view kAppTitle = "Velmo V1.3.4";

// The status line's own text, which many actions put back.
inline constexpr std::string_view kDefaultStatusText =
    "转换文本型较快,转换完毕,点<查看结果〉看结果.转换 WORD EXCEL PPT 生成电子书 较慢,请耐心等待！";

}  // namespace velmo
