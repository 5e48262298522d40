#include "helper_run.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "platform/chm_viewer.h"
#include "platform/desktop.h"
#include "platform/process.h"

namespace velmo::helper {
namespace {

void onTermination(int signal) {
    killWatchedRunNow();
    ::_exit(128 + signal);
}

}  // namespace

ProgramFolder programFolder() {
    return ProgramFolder(programFolderFromEnvironment(), runtimeTreeFor("/proc/self/exe"));
}

void endWorkOnTermination() {
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool shouldOpenResult() {
    const char* v = std::getenv("VELMO_OPEN_RESULT");
    return !(v && std::string(v) == "0");
}

void openFolder(const std::string& folder) {
    if (!shouldOpenResult()) return;
    XdgDesktop desktop;
    ignoreFailure(desktop.open(folder));
}

void showBook(const std::string& book) {
    if (!shouldOpenResult()) return;
    DesktopChmViewer viewer;
    ignoreFailure(viewer.show(book));
}

void progressTitle(const std::string& title) { std::cerr << title << '\n'; }

void deleteFilesIn(const std::string& folder) {
    for (const std::string& name : listFileNames(folder)) ignoreFailure(removeFileIfExists(pathJoin(folder, name)));
}

}  // namespace velmo::helper
