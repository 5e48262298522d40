// Writes a deterministic corpus of chapter files: Chinese text in code page 936 with CR LF, some files
// opening with blank lines, some lines carrying http://, ftp:// and www. addresses and characters
// that are special in HTML.
// Usage: velmo_make_corpus FOLDER [FILES] [BYTES_PER_FILE]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "paths/file_ops.h"
#include "paths/path_names.h"
#include "text/cp936.h"
#include "text/utf8.h"

namespace {

// Common characters; every one is in code page 936.
const char* const kCharacters =
    "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法"
    "所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政"
    "四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最"
    "立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根"
    "论运农指几九区强放决西被干做必战先回则任取据处府研质拉春风花雪月江河湖海云雨山川草木书画琴棋诗酒茶";

std::string sentence(std::mt19937& rng, int chars) {
    static const std::string all = kCharacters;
    static std::vector<std::string> pool = [] {
        std::vector<std::string> p;
        for (std::size_t pos = 0; pos < all.size();) {
            const std::size_t start = pos;
            velmo::nextCodePoint(all, pos);
            p.push_back(all.substr(start, pos - start));
        }
        return p;
    }();
    std::string s;
    for (int i = 0; i < chars; ++i) {
        s += pool[rng() % pool.size()];
        if (i % 17 == 16) s += "，";
    }
    return s + "。";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: velmo_make_corpus FOLDER [FILES] [BYTES_PER_FILE]\n";
        return 2;
    }
    const std::string folder = argv[1];
    const int files = argc > 2 ? std::atoi(argv[2]) : 2000;
    const std::size_t bytesPerFile = argc > 3 ? static_cast<std::size_t>(std::atoll(argv[3])) : 25000;
    std::filesystem::create_directories(folder);
    std::mt19937 rng(2005);
    for (int f = 1; f <= files; ++f) {
        std::string text;
        if (f % 7 == 0) text += "\r\n   \r\n";
        text += "第" + std::to_string(f) + "章 " + sentence(rng, 6) + "\r\n\r\n";
        int line = 0;
        while (text.size() < bytesPerFile * 3 / 2) {  // UTF-8 takes about 3/2 of the code page 936 size
            ++line;
            text += "    " + sentence(rng, 40 + static_cast<int>(rng() % 60));
            switch (line % 23) {
                case 3: text += " 参见 http://www.example.com/book/" + std::to_string(f) + "/" + std::to_string(line) + " 。"; break;
                case 9: text += " 下载 ftp://files.example.net/pub/ch" + std::to_string(f) + ".zip 。"; break;
                case 15: text += " 网站 www.example.org/page" + std::to_string(line % 40) + " 。"; break;
                case 19: text += " 注意: a < b && c > d \"引号\" 。"; break;
                default: break;
            }
            text += "\r\n";
        }
        char name[32];
        std::snprintf(name, sizeof name, "chapter%04d.txt", f);
        if (!velmo::writeFileAtomic(velmo::pathJoin(folder, name), velmo::utf8ToCp936(text)).ok()) {
            std::cerr << "cannot write " << name << '\n';
            return 1;
        }
    }
    return 0;
}
