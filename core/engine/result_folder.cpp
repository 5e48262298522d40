#include "engine/result_folder.h"

#include "engine/conversion_request.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"

namespace velmo {

Status prepareResultFolder(const std::string& saveFolder) {
    Status first = createFolders(saveFolder);
    const std::string result = resultFolderOf(saveFolder);
    if (Status s = createFolders(result); !s && first.ok()) first = s;
    // The index page goes first: a run stopped while the folder is emptied must not leave an index page
    // that links to pages already gone, which would pass for a finished run.
    if (Status s = removeFileIfExists(result + kIndexPageName); !s && first.ok()) first = s;
    if (Status s = removeFolderFiles(result); !s && first.ok()) first = s;
    return first;
}

}  // namespace velmo
