#pragma once
// A book read by chmlib itself, as kchmviewer reads books: every name looked up through the book's
// index (chmlib compares names ignoring letter case) and read whole.
#include <chm_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmo::test {

// files: (name, bytes) pairs the book must hold.
inline void expectChmlibReads(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
    chmFile* chm = chm_open(path.c_str());
    ASSERT_NE(chm, nullptr) << path;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const auto& [name, bytes] = *it;
        chmUnitInfo unit{};
        ASSERT_EQ(chm_resolve_object(chm, name.c_str(), &unit), CHM_RESOLVE_SUCCESS) << name;
        std::string text(unit.length, '\0');
        const LONGINT64 got = chm_retrieve_object(chm, &unit, reinterpret_cast<unsigned char*>(text.data()), 0,
                                                  static_cast<LONGINT64>(unit.length));
        EXPECT_EQ(got, static_cast<LONGINT64>(unit.length)) << name;
        EXPECT_TRUE(text == bytes) << name;
    }
    chm_close(chm);
}

}  // namespace velmo::test
