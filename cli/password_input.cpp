#include "password_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "common/error.h"

namespace velmo::cli {
namespace {

void dropLineEnd(std::string& line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

class Terminal {
public:
    Terminal() : fd_(::open("/dev/tty", O_RDWR | O_CLOEXEC)) {}
    ~Terminal() {
        if (fd_ >= 0) ::close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    bool isOpen() const { return fd_ >= 0; }

    Result<std::string> askHidden(std::string_view prompt) {
        ignoreWrite(prompt);
        termios saved{};
        const bool canHide = ::tcgetattr(fd_, &saved) == 0;
        if (canHide) {
            termios hidden = saved;
            hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ::tcsetattr(fd_, TCSAFLUSH, &hidden);
        }
        std::string line;
        char c = 0;
        ssize_t got = 0;
        while ((got = ::read(fd_, &c, 1)) == 1 && c != '\n') line.push_back(c);
        if (canHide) ::tcsetattr(fd_, TCSAFLUSH, &saved);
        ignoreWrite("\n");
        if (got < 0) return makeError("无法从终端读取密码");
        dropLineEnd(line);
        return line;
    }

private:
    void ignoreWrite(std::string_view text) {
        if (::write(fd_, text.data(), text.size()) < 0) return;  // a prompt that cannot be shown changes nothing
    }
    int fd_;
};

}  // namespace

Result<PasswordEntry> readPasswordFromStdin() {
    std::string line;
    if (!std::getline(std::cin, line)) return makeError("标准输入中没有密码");
    dropLineEnd(line);
    return PasswordEntry{line, line};
}

Result<PasswordEntry> askPasswordOnTerminal() {
    Terminal terminal;
    if (!terminal.isOpen()) return makeError("没有可输入密码的终端; 请用 --password-stdin 从标准输入给出密码");
    Result<std::string> first = terminal.askHidden("输入密码: ");
    if (!first) return first.error();
    Result<std::string> second = terminal.askHidden("确认密码: ");
    if (!second) return second.error();
    return PasswordEntry{*first, *second};
}

}  // namespace velmo::cli
