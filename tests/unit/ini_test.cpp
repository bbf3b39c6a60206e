// The INI reader, the file reads and replaces, and the store on a save folder: its lock, its
// writer thread and its backups.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness.hpp"
#include "platform/ini.hpp"

using namespace sl;
using sltest::TempDir;

namespace {

// Lists everything in the folder, links and leftovers included, so that a comparison with a full
// list also catches files that should not be there. Sorted because a directory is read in no fixed
// order.
std::vector<std::string> names_in(const TempDir& d) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(IniDoc, ALineThatCannotBeReadIsCountedAndAStrayByteBeforeAHeaderLosesNothing) {
    struct Case {
        const char* what;
        std::string text;
        int damaged;
        const char* section;  // a key that must still be read: section, key, value
        const char* key;
        const char* value;
    };
    // A byte-order mark at the very start is no damage, but one before a later header counts as 1.
    // The NUL case gives its length, 17, because a string built from the literal alone would end
    // at the NUL. The last case has two damaged lines, "=1" and "bad line", with a good key
    // between them.
    const Case cases[] = {
        {"what hand editors write", "\xEF\xBB\xBF; c\r\n[GLOBALES]\r\n ok = 7 \r\n# c\n\n", 0, "GLOBALES",
         "ok", "7"},
        {"a byte-order mark before a later header", "[GLOBALES]\nok=1\n\xEF\xBB\xBF[Datos]\nobjetos=x\n", 1,
         "Datos", "objetos", "x"},
        {"a NUL before a header", std::string("\0[GLOBALES]\nok=2\n", 17), 1, "GLOBALES", "ok", "2"},
        {"a header without its bracket", "[GLOBALES\nok=3\n", 1, "GLOBALES", "ok", "3"},
        {"text after a header", "[GLOBALES] x\nok=4\n", 1, "GLOBALES", "ok", "4"},
        {"a key outside any section", "ok=9\n[GLOBALES]\nok=5\n", 1, "GLOBALES", "ok", "5"},
        {"a line with no '='", "[GLOBALES]\nok\nno=1\n", 1, "GLOBALES", "no", "1"},
        {"an empty key", "[GLOBALES]\n=1\nno=2\nbad line\n", 2, "GLOBALES", "no", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IniDoc doc = IniDoc::parse(c.text);
        EXPECT_EQ(doc.damaged_lines(), c.damaged);
        const std::string* v = doc.get(c.section, c.key);
        // get() returns null for a key that is not there, so this must come before the value is
        // read.
        ASSERT_TRUE(v);
        EXPECT_EQ(*v, c.value);
    }
}

TEST(IniDoc, ManySectionsAndKeysEachKeepTheirOwnValue) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    IniDoc doc = IniDoc::parse(text);
    // Steps of 997 sample 21 sections from s0 to s19940, spread over the whole document.
    for (int i = 0; i < 20000; i += 997) EXPECT_EQ(*doc.get("s" + std::to_string(i), "k"), std::to_string(i));
    doc.set("s5", "k", "new");
    // A second key in the same section shows that erasing k leaves its neighbour readable.
    doc.set("s5", "j", "2");
    EXPECT_TRUE(doc.erase("s5", "k"));
    EXPECT_FALSE(doc.erase("s5", "k"));
    EXPECT_EQ(*doc.get("s5", "j"), "2");
    EXPECT_EQ(doc.get("s5", "k"), nullptr);
    // Text the document has written must come out the same after being read and written again.
    EXPECT_EQ(IniDoc::parse(doc.text()).text(), doc.text());
}

TEST(ReadRegularFile, OnlyRegularFilesAreReadNothingBlocksAndTheSizeIsCapped) {
    TempDir d;
    d.write("plain", "[GLOBALES]\nok=1\n");
    d.write("big", std::string(3000, 'x'));
    // Opening a FIFO for reading normally waits for a writer. There is none here, so a reader that
    // waits would hang the test.
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    // This device never ends, so reading it to the end would never finish. The link below leads to
    // a readable file and must be refused for being a link.
    std::filesystem::create_symlink("/dev/zero", d / "zero");
    std::filesystem::create_symlink(d / "plain", d / "link");
    std::filesystem::create_directory(d / "folder");
    struct Case {
        const char* name;
        FileRead::Status status;
        size_t size;
    };
    // The cap is 1000 bytes. The 3000-byte file comes back as TooLarge with its text cut to 1000,
    // while "plain" is 10 + 1 + 4 + 1 = 16 bytes long.
    const Case cases[] = {
        {"plain", FileRead::Status::Read, 16},       {"missing", FileRead::Status::Absent, 0},
        {"big", FileRead::Status::TooLarge, 1000},   {"fifo", FileRead::Status::Unreadable, 0},
        {"zero", FileRead::Status::Unreadable, 0},   {"link", FileRead::Status::Unreadable, 0},
        {"folder", FileRead::Status::Unreadable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead r = read_regular_file(d / c.name, 1000);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text.size(), c.size);
        // Only Unreadable carries a reason; an absent or an oversized file is told by its status
        // alone.
        EXPECT_EQ(r.reason.empty(), c.status != FileRead::Status::Unreadable);
    }
}

TEST(AtomicReplace, NeverWritesThroughAPlantedLinkAndLeavesNoTemporaryFile) {
    TempDir d, outside;
    outside.write("victim", "keep");
    d.write("save.ini", "[GLOBALES]\nok=5\n");
    // The link sits on the most obvious name for a temporary file. Writing to that name would
    // follow it and change the victim in the other folder.
    std::filesystem::create_symlink(outside / "victim", d / "save.ini.tmp");
    EXPECT_TRUE(replace_file_atomically(d / "save.ini", "[GLOBALES]\nok=6\n"));
    EXPECT_EQ(d.read("save.ini"), "[GLOBALES]\nok=6\n");
    EXPECT_EQ(outside.read("victim"), "keep");
    // The link is still there and nothing was added, so the replacement cleaned up its own
    // temporary file.
    EXPECT_EQ(names_in(d), (std::vector<std::string>{"save.ini", "save.ini.tmp"}));
    // A folder that does not exist: nothing is written anywhere.
    EXPECT_FALSE(replace_file_atomically(d / "no" / "save.ini", "x"));
    // The failed replacement must not create the missing folder either.
    EXPECT_FALSE(d.has("no"));
}

TEST(FileIniStore, OneGamePerFolderTheSecondReadsButNeverWrites) {
    TempDir d;
    d.write("save.ini", "[GLOBALES]\nok=5\n");
    // Held by pointer so that the lock can be given up in mid-test by reset(). It must be built
    // before the second store, as the first to come gets the lock.
    auto first = std::make_unique<FileIniStore>(d.path());
    FileIniStore second(d.path());
    EXPECT_TRUE(first->holds_lock());
    EXPECT_FALSE(second.holds_lock());
    second.open("save.ini");
    EXPECT_EQ(second.health().state, IniHealth::State::Locked);
    EXPECT_EQ(second.read("GLOBALES", "ok"), "5");  // plays from the player's progress
    // Without the lock a write changes this store's memory only, and close() returns false because
    // nothing reached the disk.
    second.write("GLOBALES", "ok", "99");
    EXPECT_FALSE(second.close());
    EXPECT_FALSE(second.remove("save.ini"));
    EXPECT_EQ(second.back_up("save.ini").name, "");
    EXPECT_EQ(d.read("save.ini"), "[GLOBALES]\nok=5\n");
    EXPECT_FALSE(second.exists("save.ini"));  // the reset happened in its memory only
    EXPECT_TRUE(d.has("save.ini"));

    first->open("save.ini");
    first->write("GLOBALES", "ok", "6");
    EXPECT_TRUE(first->close());
    EXPECT_EQ(d.read("save.ini"), "[GLOBALES]\nok=6\n");
    // Destroying the holder frees the lock. The third store gets it although the second, which
    // never had it, is still alive.
    first.reset();
    FileIniStore third(d.path());
    EXPECT_TRUE(third.holds_lock());
}

TEST(FileIniStore, TheWriterThreadWritesTheLatestStateAndIsFlushedAtTheEnd) {
    TempDir d;
    {
        FileIniStore store(d.path(), FileIniStore::Mode::Background);
        for (int i = 1; i <= 300; ++i) {
            store.open("save.ini");
            store.write("GLOBALES", "ok", i);
            // In the background mode true means the save was handed over, not that it is on disk
            // yet.
            EXPECT_TRUE(store.close());
        }
        // Waits for the writer thread; without it the read below could still find an older save.
        store.flush();
        EXPECT_EQ(d.read("save.ini"), "[GLOBALES]\nok=300\n");
        // The writer may skip states that a newer one has overtaken, so the number of writes
        // depends on timing. Only its bounds and the final 300 are certain.
        EXPECT_GE(store.writes_done(), 1);
        EXPECT_LE(store.writes_done(), 300);
        // A save handed over just before the game ends is written before it ends.
        store.open("save.ini");
        store.write("GLOBALES", "ok", 301);
        store.close();
    }
    EXPECT_EQ(d.read("save.ini"), "[GLOBALES]\nok=301\n");
    {
        // A reset right after a save: the save does not come back after the delete.
        FileIniStore store(d.path(), FileIniStore::Mode::Background);
        store.open("save.ini");
        store.write("GLOBALES", "ok", 302);
        store.close();
        EXPECT_TRUE(store.exists("save.ini"));
        // The save of 302 may still be waiting for the writer at this point. The file is looked
        // for after the store is gone, when no late write can follow.
        EXPECT_TRUE(store.remove("save.ini"));
        EXPECT_FALSE(store.exists("save.ini"));
    }
    EXPECT_FALSE(d.has("save.ini"));
    EXPECT_EQ(names_in(d), std::vector<std::string>{"save.lock"});
}

TEST(FileIniStore, AFileThatCannotBeReadIsNeverReplaced) {
    TempDir d, outside;
    outside.write("victim", "[GLOBALES]\nok=7\n");
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(d / "save.ini"); }},
        {"a link", [&] { std::filesystem::create_symlink(outside / "victim", d / "save.ini"); }},
        {"a FIFO", [&] { ::mkfifo((d / "save.ini").c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the last case planted. A link is removed itself, not what it points to, so
        // the victim survives into the next case.
        std::filesystem::remove_all(d / "save.ini");
        c.plant();
        FileIniStore store(d.path());
        store.open("save.ini");
        EXPECT_EQ(store.health().state, IniHealth::State::Unreadable);
        EXPECT_FALSE(store.health().detail.empty());
        store.write("GLOBALES", "ok", "1");
        EXPECT_FALSE(store.close());
        EXPECT_EQ(store.back_up("save.ini").name, "");
        EXPECT_FALSE(store.remove("save.ini"));
        // symlink_status looks at the link and not at its target, so this proves that the planted
        // entry itself is still in place.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(d / "save.ini")));
        EXPECT_EQ(outside.read("victim"), "[GLOBALES]\nok=7\n");
    }
}

TEST(FileIniStore, BackupsNeverOverwriteAnEarlierOneNorFollowALink) {
    TempDir d, outside;
    outside.write("victim", "keep");
    FileIniStore store(d.path());
    // Puts the text in place as the save, has it backed up, and gives the name of the backup.
    auto damage = [&](const std::string& text) {
        d.write("save.ini", text);
        return store.back_up("save.ini").name;
    };
    EXPECT_EQ(damage("one"), "save.ini.bad");
    d.write("save.ini", "one");
    // The contents equal those of the first backup, so its name is given again with fresh false
    // and no second copy is made.
    const IniBackup again = store.back_up("save.ini");
    EXPECT_EQ(again.name, "save.ini.bad");
    EXPECT_FALSE(again.fresh) << "the same damage is kept once";
    EXPECT_EQ(damage("two"), "save.ini.bad.2");
    // A link counts as a taken name: the next backup goes to number 4 and nothing is written
    // through number 3.
    std::filesystem::create_symlink(outside / "victim", d / "save.ini.bad.3");
    EXPECT_EQ(damage("three"), "save.ini.bad.4");
    EXPECT_EQ(outside.read("victim"), "keep");
    EXPECT_EQ(d.read("save.ini.bad"), "one");
    EXPECT_EQ(d.read("save.ini.bad.2"), "two");
    EXPECT_EQ(d.read("save.ini.bad.4"), "three");
    // The newest few are kept.
    for (int i = 5; i <= 20; ++i)
        EXPECT_EQ(damage("n" + std::to_string(i)), "save.ini.bad." + std::to_string(i));
    // Counts the names that start with save.ini.bad, whatever their number.
    int kept = 0;
    for (const auto& name : names_in(d)) kept += name.rfind("save.ini.bad", 0) == 0;
    EXPECT_EQ(kept, kMaxBackups);
    EXPECT_EQ(d.read("save.ini.bad.20"), "n20");
    EXPECT_EQ(d.read("save.ini.bad.11"), "n11");
    // With 20 the newest, 11 is kept and 10 is gone; the numbers 11 to 20 make ten.
    EXPECT_FALSE(d.has("save.ini.bad.10"));
}

TEST(FileIniStore, StaleTemporaryFilesAreRemovedByTheLockHolderOnly) {
    TempDir d;
    d.write("save.ini.tmp", "[GLOBALES]\nok=");
    // Both forms of temporary name are covered, the plain one and the one with a random-looking
    // ending.
    d.write("save.ini.tmp.a1B2c3", "[GLOBALES]\nok=");
    FileIniStore holder(d.path());
    {
        // This store has no lock, so a temporary file it sees could belong to a save the holder is
        // writing. It must leave it alone.
        FileIniStore other(d.path());
        other.open("save.ini");
        EXPECT_TRUE(d.has("save.ini.tmp.a1B2c3"));
    }
    holder.open("save.ini");
    holder.close();
    // No save.ini appears either: opening and closing without a write creates none.
    EXPECT_EQ(names_in(d), std::vector<std::string>{"save.lock"});
}

TEST(FileIniStore, WithoutAFolderTheGamePlaysFromMemory) {
    FileIniStore store({});
    store.open("save.ini");
    EXPECT_EQ(store.health().state, IniHealth::State::NoFolder);
    store.write("GLOBALES", "ok", "1");
    // False tells the caller that nothing was stored on disk, yet the value outlives the close and
    // is read back after the next open.
    EXPECT_FALSE(store.close());
    store.open("save.ini");
    EXPECT_EQ(store.read("GLOBALES", "ok"), "1");
}
