// Keeps the application tests, and the programs they start, out of the user's own
// folders: HOME, the XDG folders and TMPDIR all point into one root that belongs to
// the run, so no setting, file-dialog history or scratch file lands in the real home
// or /tmp, and a killed run leaves nothing there.
#pragma once

#include <QString>

namespace tonvale::test {

class TestRoot {
public:
    // With TONVALE_TEST_ROOT (CTest gives each entry its own, with the variables
    // already pointing into it): empties that folder, leftovers of a killed run
    // included, and creates the folders the variables name. Without it (a run by
    // hand): makes a root of this process's own in the temporary folder, points the
    // variables into it and removes it again at the end; roots of runs that died
    // are removed first.
    TestRoot();
    ~TestRoot();
    TestRoot(const TestRoot &) = delete;
    TestRoot &operator=(const TestRoot &) = delete;

    // Empty when the root is ready; else what went wrong.
    QString error() const { return error_; }
    QString path() const { return path_; }

    // The variable naming the root, and the variables pointed into it with the
    // subfolder each gets when the run makes its own root.
    static constexpr const char *rootVariable = "TONVALE_TEST_ROOT";
    struct Folder {
        const char *variable;
        const char *subfolder;
    };
    static constexpr Folder folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_STATE_HOME", "state"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"},
    };

private:
    bool useGivenRoot(const QString &given);
    bool makeOwnRoot();
    bool createFolders();

    QString path_;
    QString error_;
    bool own_ = false;
};

} // namespace tonvale::test
