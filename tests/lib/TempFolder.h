#ifndef KE_TESTS_TEMP_FOLDER_H
#define KE_TESTS_TEMP_FOLDER_H

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A new folder under /tmp for one test, removed with all it holds when the
// object goes. Entered: it is also the working directory until then.
class TempFolder {
public:
    enum Entry { STAY, ENTER };

    explicit TempFolder(Entry entry = STAY) {
        char pattern[] = "/tmp/ke-test-XXXXXX";
        if (mkdtemp(pattern)) folder = pattern;
        if (entry == ENTER && !folder.empty()) {
            saved = std::filesystem::current_path(error);
            std::filesystem::current_path(folder, error);
        }
    }
    ~TempFolder() {
        if (!saved.empty()) std::filesystem::current_path(saved, error);
        if (!folder.empty()) std::filesystem::remove_all(folder, error);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return folder; }  // empty when none could be made

private:
    std::string folder;
    std::filesystem::path saved;
    std::error_code error;
};

#endif
