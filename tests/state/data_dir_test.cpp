#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "state/data_dir.h"

namespace {

namespace fs = std::filesystem;

// A scratch tree: prefix/bin beside prefix/share/vellmark.
struct Layout {
    fs::path root;
    Layout() {
        root = fs::temp_directory_path() / ("vellmark-data-dir-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "share" / "vellmark");
    }
    ~Layout() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Touch(const fs::path& file) { std::ofstream(file) << "x"; }
};

TEST(DataDir, BuildTreeInstallLayoutAndNeither) {
    Layout l;
    // Nothing anywhere: the program's own folder, where messages will point.
    EXPECT_EQ(vm::Find_data_dir(l.root / "bin"), l.root / "bin");
    // Installed: bin/ → share/vellmark.
    Layout::Touch(l.root / "share" / "vellmark" / "company.txt");
    EXPECT_TRUE(fs::equivalent(vm::Find_data_dir(l.root / "bin"), l.root / "share" / "vellmark"));
    // A build tree (company.txt beside the program) wins over the install layout.
    Layout::Touch(l.root / "bin" / "company.txt");
    EXPECT_EQ(vm::Find_data_dir(l.root / "bin"), l.root / "bin");
}

}  // namespace
