#include "cli_frontend.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>

namespace velmo::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

}  // namespace

void CliFrontend::setStatus(std::string_view text, StatusTone tone) {
    if (quiet_) return;
    // A wait animates its status line every 300 ms; a log gets one line of it, not hundreds.
    std::string key;
    for (char c : text)
        if (c != '.') key += c;
    if (tone == StatusTone::Working && key == lastWorkingKey_) return;
    lastWorkingKey_ = tone == StatusTone::Working ? key : std::string();
    std::cerr << text << '\n';
}

bool CliFrontend::keepResponsive() { return interrupted == 0; }

void CliFrontend::cancelOnInterrupt(bool on) {
    struct sigaction action {};
    action.sa_handler = on ? onInterrupt : SIG_DFL;
    sigemptyset(&action.sa_mask);
    // A helper runs in a session of its own, out of reach of the terminal's signals: a closed terminal
    // or a plain kill must end it through the cancel as Ctrl-C does.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    if (!on) interrupted = 0;
}

void CliFrontend::showMessage(MessageIcon icon, std::string_view text, std::string_view) {
    switch (icon) {
        case MessageIcon::Critical:
            errorShown_ = true;
            std::cerr << "error: ";
            break;
        case MessageIcon::Exclamation: std::cerr << "warning: "; break;
        default: break;
    }
    std::cerr << text << '\n';
}

bool CliFrontend::confirm(std::string_view question, MessageIcon) {
    std::cerr << question << '\n';
    if (assumeYes_) {
        std::cerr << "(--yes) 是\n";
        return true;
    }
    if (!::isatty(STDIN_FILENO)) {
        std::cerr << "(no terminal to answer on; taken as 否 - pass --yes to answer 是)\n";
        return false;
    }
    std::cerr << "[y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

std::optional<std::string> CliFrontend::askText(std::string_view prompt, std::string_view title,
                                                std::string_view initial) {
    if (!title.empty()) std::cerr << title << ": ";
    std::cerr << prompt;
    if (!initial.empty()) std::cerr << " [" << initial << "]";
    std::cerr << ' ' << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return std::nullopt;
    return answer.empty() ? std::string(initial) : answer;
}

void CliFrontend::setWaitCaption(std::string_view caption) {
    if (!quiet_) std::cerr << caption << '\n';
}

}  // namespace velmo::cli
