#pragma once
// Generated content of the kind an e-book's compressed section holds: chapter pages as the converter
// writes them (a head, navigation lines, paragraphs of Chinese prose) and bytes that do not compress.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace velmo::test {

// Prose from a vocabulary in which a few words are frequent and most are rare, as in real text.
// UTF-8; pages declare the charset given (convert GBK pages with utf8ToCp936).
inline std::string chapterPages(std::size_t bytes, unsigned seed = 1, const std::string& charset = "utf-8") {
    static const std::string characters =
        "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多"
        "定"
        "行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由"
        "其些"
        "然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建"
        "月公"
        "无系军很情者最立代想已通并提直题程展五果料象员位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将"
        "组见"
        "计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处府研拉春风花雪月江河湖海云雨川草木书画琴棋诗酒茶";
    std::vector<std::string> pool;
    for (std::size_t i = 0; i < characters.size(); i += 3) pool.push_back(characters.substr(i, 3));
    std::mt19937 rng(seed);
    std::vector<std::string> words;
    for (int w = 0; w < 600; ++w) {
        std::string word;
        for (unsigned n = 1 + rng() % 3; n > 0; --n) word += pool[rng() % pool.size()];
        words.push_back(word);
    }
    std::uniform_real_distribution<double> unit(0, 1);
    auto word = [&] { return words[static_cast<std::size_t>(words.size() * unit(rng) * unit(rng) * unit(rng))]; };

    std::string text;
    for (int page = 1; text.size() < bytes; ++page) {
        const std::string n = std::to_string(page);
        const std::string nav = "<div class=\"nav\"><a href=\"index.htm\">目录</a> | <a href=\"page" +
                                std::to_string(page - 1) + ".htm\">上一页</a> | <a href=\"page" +
                                std::to_string(page + 1) + ".htm\">下一页</a></div>\r\n";
        std::string title = "第" + n + "章 " + word() + word();
        text += "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
                "\">\r\n<title>" + title +
                "</title>\r\n<link rel=\"stylesheet\" href=\"style.css\">\r\n</head>\r\n"
                "<body>\r\n" +
                nav + "<h1>" + title + "</h1>\r\n";
        for (unsigned p = 8 + rng() % 24; p > 0; --p) {
            text += "<p>";
            for (unsigned s = 2 + rng() % 6; s > 0; --s) {
                for (unsigned w = 4 + rng() % 12; w > 0; --w) text += word();
                text += rng() % 4 ? "，" : "。";
            }
            text += "</p>\r\n";
        }
        text += nav + "</body>\r\n</html>\r\n";
    }
    text.resize(bytes);
    return text;
}

inline std::string randomBytes(std::size_t size, unsigned seed = 2) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

}  // namespace velmo::test
