#pragma once
// A front end that records what the core shows and answers questions from a prepared list.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "frontend.h"

namespace velmo::test {

class RecordingFrontend : public Frontend {
public:
    struct StatusEntry {
        std::string text;
        StatusTone tone;
    };

    void setStatus(std::string_view text, StatusTone tone) override { statuses.push_back({std::string(text), tone}); }
    void showMessage(MessageIcon icon, std::string_view text, std::string_view) override {
        icons.push_back(icon);
        messages.emplace_back(text);
    }
    bool confirm(std::string_view question, MessageIcon) override {
        questions.emplace_back(question);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> askText(std::string_view prompt, std::string_view, std::string_view) override {
        questions.emplace_back(prompt);
        if (textAnswers.empty()) return std::nullopt;
        std::string answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }
    void setWaitCaption(std::string_view caption) override { captions.emplace_back(caption); }
    bool keepResponsive() override {
        ++responsiveCalls;
        if (onResponsive) onResponsive();
        return !cancelled;
    }

    void clear() {
        statuses.clear();
        messages.clear();
        icons.clear();
        questions.clear();
        captions.clear();
    }

    std::vector<StatusEntry> statuses;
    std::vector<std::string> messages;
    std::vector<MessageIcon> icons;
    std::vector<std::string> questions;
    std::vector<std::string> captions;
    std::deque<bool> answers;
    std::deque<std::string> textAnswers;
    int responsiveCalls = 0;
    bool cancelled = false;
    std::function<void()> onResponsive;
};

}  // namespace velmo::test
