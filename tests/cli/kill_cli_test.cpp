// velmo-cli killed (SIGKILL, nothing to clean up with) at random moments of a settings save and of a
// conversion run: nothing is lost, and nothing is left that looks finished but is not. Each settings
// file is always its old or its new whole self; a result folder with an index page holds the whole
// run, one without it was cut, and its pages are whole either way. VELMO_KILL_ROUNDS sets the rounds
// of each (bench/kill_loop.sh runs a few hundred); the figures are printed.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "settings/settings_files.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::TempFolder;

int rounds() {
    const char* text = std::getenv("VELMO_KILL_ROUNDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 40;
}

// Every file of a folder by name, with its bytes; hidden files (temporary ones) apart.
struct Listing {
    std::map<std::string, std::string> files;
    std::vector<std::string> hidden;
};

Listing listing(const std::string& folder) {
    Listing l;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("."))
            l.hidden.push_back(name);
        else
            l.files[name] = TempFolder::readFile(entry.path().string());
    }
    return l;
}

class KillCli : public ::testing::Test {
protected:
    std::vector<std::string> environment() const {
        return test::environmentWith({"VELMO_HOME=" + home(), "HOME=" + dir_.path()});
    }
    std::string home() const { return dir_ / "home"; }

    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> argStrings = {VELMO_CLI};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStrings = environment();
        std::vector<char*> envp;
        for (std::string& e : envStrings) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs velmo-cli to its end; how long it took from its start as killedAfter counts.
    Clock::duration timed(const std::vector<std::string>& args) {
        const auto begin = Clock::now();
        int status = 0;
        ::waitpid(start(args), &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[0];
        return Clock::now() - begin;
    }

    // Starts velmo-cli and kills it after the delay; true when it had ended by itself before that.
    bool killedAfter(const std::vector<std::string>& args, Clock::duration delay) {
        const pid_t pid = start(args);
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status);
    }

    Clock::duration randomDelay(Clock::duration upTo) {
        return std::chrono::microseconds(std::uniform_int_distribution<long>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(upTo).count())(random_));
    }

    TempFolder dir_;
    std::mt19937 random_{std::random_device{}()};
};

TEST_F(KillCli, SettingsSaves) {
    // A long value makes the writes a good part of the run, so that kills land inside them too.
    auto topCode = [](int round) { return "top-" + std::to_string(round) + std::string(100000, 'x'); };
    const Clock::duration whole = timed({"settings", "set", "TopCode", topCode(0)});
    const std::string cfg = home() + "/cfg";

    int ended = 0, killed = 0, killedSaving = 0, killedWriting = 0;
    for (int round = 1; round <= rounds(); ++round) {
        const std::map<std::string, std::string> before = listing(cfg).files;
        const std::vector<std::string> hiddenBefore = listing(cfg).hidden;
        // What a whole save writes: the code (ASCII, the same bytes in code page 936) and the captions
        // file, which grows by a line end with every save, as it always has.
        std::map<std::string, std::string> after = before;
        after["cfg17"] = topCode(round) + "\r\n";
        after["cfg19"] += "\r\n";
        (killedAfter({"settings", "set", "TopCode", topCode(round)}, randomDelay(whole)) ? ended : killed)++;

        const Listing now = listing(cfg);
        ASSERT_EQ(now.files.size(), before.size()) << "round " << round;
        if (now.files != before && now.files != after) ++killedSaving;  // some files saved, others not yet
        for (const auto& [name, bytes] : now.files)
            ASSERT_TRUE(bytes == before.at(name) || bytes == after.at(name))
                << "round " << round << ": " << name << " = " << bytes;
        // A killed save leaves at most its own temporary file; the next save removes it.
        const auto temporaries = std::count_if(now.hidden.begin(), now.hidden.end(),
                                               [](const std::string& n) { return n.starts_with(".velmo-"); });
        ASSERT_LE(temporaries, 1) << "round " << round;
        for (const std::string& name : now.hidden)
            if (name.starts_with(".velmo-") &&
                std::find(hiddenBefore.begin(), hiddenBefore.end(), name) == hiddenBefore.end())
                ++killedWriting;  // a temporary file of its own: the kill came while it wrote
    }
    timed({"settings", "set", "TopCode", "last"});
    for (const std::string& name : listing(cfg).hidden) EXPECT_FALSE(name.starts_with(".velmo-")) << name;
    std::cout << "settings set: " << rounds() << " rounds, " << killed << " killed midway (" << killedSaving
              << " between the files of a save, " << killedWriting << " inside a file's write), " << ended
              << " ended before the kill; every settings file old or new and whole\n";
}

TEST_F(KillCli, ConversionRuns) {
    std::vector<std::string> args = {"convert", "--type", "text", "--save", dir_ / "save", "--quiet"};
    for (int i = 1; i <= 300; ++i)
        args.push_back(dir_.write("src/c" + std::to_string(i) + ".txt",
                                  "第" + std::to_string(i) + "章\r\n" + std::string(2000, 'x')));
    const std::map<std::string, std::string> sources = listing(dir_ / "src").files;
    const std::string result = dir_ / "save/VelmoResult";
    const Clock::duration whole = timed(args);
    const std::map<std::string, std::string> reference = listing(result).files;
    ASSERT_EQ(reference.size(), 302u);  // the pages, the index page and style.css

    int complete = 0, cut = 0;
    for (int round = 1; round <= rounds(); ++round) {
        killedAfter(args, randomDelay(whole));
        const Listing now = listing(result);
        if (now.files.count("0quibvelmo.htm")) {
            ++complete;
            ASSERT_EQ(now.files, reference) << "round " << round << ": an index page over an unfinished run";
        } else {
            ++cut;
            for (const auto& [name, bytes] : now.files) {
                ASSERT_TRUE(reference.count(name)) << "round " << round << ": " << name;
                ASSERT_EQ(bytes, reference.at(name)) << "round " << round << ": " << name << " is not whole";
            }
        }
    }
    timed(args);
    EXPECT_EQ(listing(result).files, reference);
    EXPECT_TRUE(listing(result).hidden.empty());  // what killed runs left went with the next run
    EXPECT_EQ(listing(dir_ / "src").files, sources);
    std::cout << "convert: " << rounds() << " rounds, " << cut << " killed midway (no index page), " << complete
              << " complete (index page and every page whole)\n";
}

}  // namespace
}  // namespace velmo
