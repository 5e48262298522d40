// Runs into one save folder exclude each other: whichever kind of run holds the folder, another is
// refused before it deletes or writes anything there.
#include "engine/save_folder_claim.h"

#include <gtest/gtest.h>

#include <functional>

#include "ebook/ebook_build.h"
#include "ebook/ebook_maker.h"
#include "engine/txt2html.h"
#include "handoff/mul2html.h"
#include "platform/chm_compiler.h"
#include "settings/main_settings.h"
#include "support/program_folder_fixture.h"
#include "support/recording_desktop.h"
#include "support/recording_frontend.h"

namespace velmo {
namespace {

using test::TempFolder;

TEST(SaveFolderClaim, EveryKindOfRunIsRefusedWhileAnotherHoldsTheFolder) {
    TempFolder dir;
    test::RecordingFrontend fe;
    const ProgramFolder folder = test::preparedProgramFolder(dir);
    const std::string save = dir / "save/";
    const std::string source = dir.write("src/a.txt", "a");
    ConversionSettings settings = LoadMainSettings(folder, fe);
    settings.SavePath = save;
    ChmcmdCompiler compiler;
    test::RecordingViewer viewer;
    test::RecordingDesktop desktop;
    EbookTools tools{compiler, viewer, desktop, {}};

    const struct {
        const char* run;
        std::function<bool()> refused;
    } cases[] = {
        {"text run",
         [&] {
             return Txt2Html(requestFromSettings(settings, folder, {source}), folder, fe, desktop).outcome ==
                    RunOutcome::Busy;
         }},
        {"hand-off",
         [&] {
             const OfficeHandOff job{kTypeWebPage, 2, save, {source}, std::nullopt};
             return mul2html(folder, job, HelperPlace{dir / "no-helpers", false}, fe) == Mul2htmlOutcome::Busy;
         }},
        {"e-book build", [&] { return !buildEbook(folder, settings, {source}, fe, tools).built; }},
        {"e-book maker", [&] { return !generateEbook(folder, settings, {source}, false, fe, tools).built; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        // What an earlier run left: its pages and its book.
        dir.write("save/VelmoResult/0quibvelmo.htm", "index");
        dir.write("save/VelmoResult/page.htm", "page");
        dir.write("save/VelmoResult.chm", "book");
        fe.clear();
        {
            test::RecordingFrontend holder;
            const std::optional<SaveFolderClaim> other = claimSaveFolder(save, holder);
            ASSERT_TRUE(other.has_value());
            EXPECT_TRUE(c.refused());
            EXPECT_EQ(fe.messages, std::vector<std::string>{std::string(kRunInProgressMessage)});
            EXPECT_EQ(dir.read("save/VelmoResult/0quibvelmo.htm"), "index");
            EXPECT_EQ(dir.read("save/VelmoResult/page.htm"), "page");
            EXPECT_EQ(dir.read("save/VelmoResult.chm"), "book");
        }
        // Released with its holder: the next claim is granted.
        EXPECT_TRUE(claimSaveFolder(save, fe).has_value());
    }
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_EQ(Txt2Html(requestFromSettings(settings, folder, {source}), folder, fe, desktop).outcome,
              RunOutcome::Completed);
}

}  // namespace
}  // namespace velmo
