// Runs the packer as the build does, on catalogues made in a scratch folder,
// and reads back what it wrote.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/payload_digests.h"
#include "res_reader.h"

namespace fs = std::filesystem;

namespace {

// Opened in binary so that line breaks and bytes such as 0xFF arrive as they are on disk. A file
// that cannot be opened gives an empty string, the same as an empty file, so a caller that must
// tell the two apart has to check for it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the folders on the way, so a name such as "sub/x.dat" works without preparation, and
// replaces a file that is already there. The stream is a temporary: it is closed at the end of the
// statement, so the bytes are written out before the packer is started.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: an empty one matches everywhere and the
// loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Widens character by character, which is right for ASCII alone. Entry names are ASCII, so that is
// enough to compare them with the UTF-16 names in the .res.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The last record is the digest list: every entry before it, in order, with
// the SHA-256 of the bytes packed for it.
void ExpectDigestList(const std::vector<ResRecord>& records) {
    // The smallest valid result has three records: the empty one at the start, the entry of the
    // catalogue and the list itself. The assertion also keeps back() off an empty vector. It
    // leaves this helper but not the calling test, which goes on with its own checks.
    ASSERT_GE(records.size(), 3u);
    const ResRecord& list = records.back();
    EXPECT_FALSE(list.typeIsId);
    EXPECT_EQ(list.typeName, Wide(core::kDigestListType));
    EXPECT_EQ(list.name, Wide(core::kDigestListName));
    std::string expected;
    // Starts behind the empty record and stops before the list, which cannot hold its own digest.
    // With five records it takes indexes 1, 2 and 3.
    for (std::size_t i = 1; i + 1 < records.size(); ++i) {
        // The expected digest is computed from the data read back, not from the source file, so
        // this proves that list and records agree. That the records agree with the files is for
        // the caller to check. Narrowing the name loses nothing, as it is ASCII.
        expected += std::string(records[i].name.begin(), records[i].name.end()) + " " +
                    core::ToHex(core::Sha256::Of(records[i].data.data(), records[i].data.size())) + "\r\n";
    }
    EXPECT_EQ(list.data, expected);
}

// The outcome of one run of the packer: its exit status, or -1 if it did not exit normally, and
// everything it wrote to the error stream.
struct PackRun {
    int status;
    std::string errors;
};

// Gives a test its own scratch folder, with "payload" for what goes in and "out" for what the
// packer writes. The usual order is MakePayload, then Pack, then a look at Res, Header and
// Depfile. TearDown removes the whole tree, so a test leaves nothing behind for another one.
class Paypack : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process number keeps test processes that run side by side apart, the test name the
        // tests within one process. A test with a parameter has a name such as
        // "PacksEveryEntryByteForByte/CR_LF"; without the replacement its slash would make a
        // nested folder.
        m_root = fs::temp_directory_path() /
                 ("paypack-" + std::to_string(getpid()) + "-" + Replace(info->name(), "/", "-"));
        // A run that was killed has not reached TearDown, and process numbers come round again, so
        // clear what may be left under this name before use.
        fs::remove_all(m_root);
        fs::create_directories(Payload());
        fs::create_directories(Out());
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path Payload() const { return m_root / "payload"; }
    fs::path Out() const { return m_root / "out"; }
    fs::path Res() const { return Out() / "payload.res"; }
    fs::path Header() const { return Out() / "payload_version.h"; }
    fs::path Depfile() const { return Out() / "payload.d"; }
    // Stands for the place of the program's own resources, outside the payload folder. SetUp does
    // not make it; WriteFile does when a test first puts a file there.
    fs::path Own() const { return m_root / "own"; }

    // A payload folder: the catalogue's bytes and the files it should find.
    void MakePayload(const std::string& catalogue, const std::vector<std::string>& files) {
        // Writes the catalogue byte for byte, so a case decides its own line breaks and control
        // characters. Files of an earlier call stay where they are: a second call replaces the
        // catalogue and adds to the folder. A file named in the catalogue but not in the list is
        // not made, which is how cases get a missing file.
        WriteFile(Payload() / "file.lst", catalogue);
        for (const std::string& f : files) WriteFile(Payload() / f, "content of " + f + "\r\n");
    }

    // Runs the packer through the shell with the payload folder, the .res, the header and the
    // depfile, in that order, and then any further arguments. The fixed paths are in single
    // quotes, so spaces in them survive. The further arguments go in as they are: the caller
    // quotes the paths among them.
    PackRun Pack(const fs::path& payload, const std::string& more = "") const {
        const fs::path errors = m_root / "errors.txt";
        const std::string command = std::string("'") + PAYPACK_PATH + "' '" + payload.string() + "' '" +
                                    Res().string() + "' '" + Header().string() + "' '" + Depfile().string() +
                                    "' " + more + " 2> '" + errors.string() + "'";
        // The call returns a wait status, not the exit status, hence the macros. A packer the
        // shell cannot find gives 127, which matches none of the statuses 0, 1 and 2 the tests
        // expect. The error file lies beside "out", not in it, and is read after the run has
        // ended.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(errors)};
    }
    PackRun Pack() const { return Pack(Payload()); }

private:
    fs::path m_root;
};

// One catalogue the packer must refuse. The message is the complete expected error output without
// its last line break; several problems are joined with a line break. The description becomes part
// of the test name, so two rows must still differ once their spaces and punctuation have become
// underscores.
struct BadCase {
    const char* what;
    std::string catalogue;
    std::vector<std::string> files;
    std::string message;  // "{dir}" stands for the payload folder
};

// One character more than the 65535 a file line may have. It must stay above the table that uses
// it, since objects of one source file are initialised in the order of their definition.
const std::string kLong(65536, 'a');

// Gives f0, f1, f2 and so on: names that differ, so no two of them map to one entry and bring in a
// message about that.
std::vector<std::string> ManyLines(std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) lines.push_back("f" + std::to_string(i));
    return lines;
}

// Ends each line with CR LF, the last one too. The packer takes the last line as the version, so a
// caller that wants a real version has to add it as the last element.
std::string Catalogue(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// A row makes the files it names unless their absence is the point or the line is refused for its
// form; such a line gets no second message about a missing file. Lines and characters count from
// 1, so in "m\xE6rke.txt" the letter is character 2. Bytes are read as code page 1252, which is
// why 0x80 is reported as U+20AC. The row with a NUL gives its length, as a plain literal would
// end at the NUL.
const BadCase kBadCases[] = {
    {"missing file", "Tarvo.exe\r\nmissing.txt\r\n1.0\r\n", {"Tarvo.exe"},
     "file.lst line 2: \"missing.txt\" is missing from the payload folder {dir}"},
    {"listed folder", "sub\r\n1.0\r\n", {"sub/x.dat"},
     "file.lst line 1: \"sub\" is not a file in the payload folder {dir}"},
    {"two lines, one entry", "a.b\r\nc.txt\r\na_b\r\n1.0\r\n", {"a.b", "a_b", "c.txt"},
     "file.lst line 3: \"a_b\" maps to the entry A_B, as line 1 \"a.b\" does; each file needs an entry of its own"},
    {"entries differ in case only", "Read Me.txt\r\nread-me.TXT\r\n1.0\r\n", {"Read Me.txt", "read-me.TXT"},
     "file.lst line 2: \"read-me.TXT\" maps to the entry READ_ME_TXT, as line 1 \"Read Me.txt\" does; "
     "each file needs an entry of its own"},
    {"leading backslash", "\\x.dat\r\n1.0\r\n", {},
     "file.lst line 1: \"\\x.dat\" is absolute; a line is a path relative to the target folder"},
    {"network path", "\\\\server\\x.dat\r\n1.0\r\n", {},
     "file.lst line 1: \"\\\\server\\x.dat\" is absolute; a line is a path relative to the target folder"},
    {"leading slash", "/x.dat\r\n1.0\r\n", {},
     "file.lst line 1: \"/x.dat\" is absolute; a line is a path relative to the target folder"},
    {"drive", "C:\\x.dat\r\n1.0\r\n", {},
     "file.lst line 1: \"C:\\x.dat\" has a drive or a colon; a line is a path relative to the target folder"},
    {"drive-relative", "c:x.dat\r\n1.0\r\n", {},
     "file.lst line 1: \"c:x.dat\" has a drive or a colon; a line is a path relative to the target folder"},
    {"stream colon", "x.dat:extra\r\n1.0\r\n", {},
     "file.lst line 1: \"x.dat:extra\" has a drive or a colon; a line is a path relative to the target folder"},
    {"parent first", "..\\x.dat\r\n1.0\r\n", {},
     "file.lst line 1: \"..\\x.dat\" climbs out of the target folder (a \"..\" component)"},
    {"parent later", "sub\\..\\..\\x.dat\r\n1.0\r\n", {},
     "file.lst line 1: \"sub\\..\\..\\x.dat\" climbs out of the target folder (a \"..\" component)"},
    {"parent with slashes", "sub/../../x.dat\r\n1.0\r\n", {},
     "file.lst line 1: \"sub/../../x.dat\" climbs out of the target folder (a \"..\" component)"},
    {"parent last", "sub\\..\r\n1.0\r\n", {},
     "file.lst line 1: \"sub\\..\" climbs out of the target folder (a \"..\" component)"},
    {"empty file line", "a.txt\r\n\r\nb.txt\r\n1.0\r\n", {"a.txt", "b.txt"},
     "file.lst line 2: empty file line; every line but the last names a file"},
    {"empty catalogue", "", {},
     "file.lst line 1: the catalogue is empty; it needs at least its last line, the payload version"},
    {"only a line break", "\r\n", {}, "file.lst line 1: the last line is the payload version and it is empty"},
    {"empty line at the end", "a.txt\r\n1.0\r\n\r\n", {"a.txt"},
     "file.lst line 3: the last line is the payload version and it is empty (an empty line at the end of the file?)"},
    {"letter of code page 1252", "m\xE6rke.txt\r\n1.0\r\n", {},
     "file.lst line 1: \"m<U+00E6>rke.txt\": character 2 is U+00E6, which is not ASCII (entry names are ASCII)"},
    {"high control range of code page 1252", "x\x80.txt\r\n1.0\r\n", {},
     "file.lst line 1: \"x<U+20AC>.txt\": character 2 is U+20AC, which is not ASCII (entry names are ASCII)"},
    {"tab", "a\tb.txt\r\n1.0\r\n", {},
     "file.lst line 1: \"a<U+0009>b.txt\": character 2 is the control character 0x09"},
    {"NUL", std::string("ab\0.txt\r\n1.0\r\n", 11), {},
     "file.lst line 1: \"ab<U+0000>.txt\": character 3 is the control character 0x00"},
    {"DEL", "ab.txt\x7F\r\n1.0\r\n", {},
     "file.lst line 1: \"ab.txt<U+007F>\": character 7 is the control character 0x7F"},
    {"another file named like the catalogue", "file_lst\r\n1.0\r\n", {"file_lst"},
     "file.lst line 1: \"file_lst\" maps to the entry FILE_LST, which holds the catalogue itself; rename the file"},
    {"a name reserved for the program's own content", "ui\\welcome.jpg\r\n1.0\r\n", {"ui/welcome.jpg"},
     "file.lst line 1: \"ui\\welcome.jpg\" maps to the entry UI_WELCOME_JPG; names starting with UI_ hold the setup "
     "program's own picture and texts; rename the file"},
    {"catalogue's name in a sub-folder", "file\\lst\r\n1.0\r\n", {"file/lst"},
     "file.lst line 1: \"file\\lst\" maps to the entry FILE_LST, which holds the catalogue itself; rename the file"},
    {"slash between folders", "sub/x.dat\r\n1.0\r\n", {"sub/x.dat"},
     "file.lst line 1: \"sub/x.dat\" has a \"/\"; separate folders with \"\\\""},
    {"number sign first", "#1 notes.txt\r\n1.0\r\n", {"#1 notes.txt"},
     "file.lst line 1: \"#1 notes.txt\" starts with \"#\", which makes its entry unreadable; rename the file"},
    {"character Windows forbids", "a|b.txt\r\n1.0\r\n", {"a|b.txt"},
     "file.lst line 1: \"a|b.txt\": \"a|b.txt\" has the character |, which Windows does not allow in names; "
     "rename the file"},
    {"forbidden character in a folder", "what?\\x.dat\r\n1.0\r\n", {"what?/x.dat"},
     "file.lst line 1: \"what?\\x.dat\": \"what?\" has the character ?, which Windows does not allow in names; "
     "rename the file"},
    {"device name", "CON\r\n1.0\r\n", {"CON"},
     "file.lst line 1: \"CON\": \"CON\" is a device name; rename the file"},
    {"device name with an extension", "nul.txt\r\n1.0\r\n", {"nul.txt"},
     "file.lst line 1: \"nul.txt\": \"nul.txt\" is a device name; rename the file"},
    {"device name as a folder", "sub\\COM1\\x.dat\r\n1.0\r\n", {"sub/COM1/x.dat"},
     "file.lst line 1: \"sub\\COM1\\x.dat\": \"COM1\" is a device name; rename the file"},
    {"printer port with an extension", "LPT1.def\r\n1.0\r\n", {"LPT1.def"},
     "file.lst line 1: \"LPT1.def\": \"LPT1.def\" is a device name; rename the file"},
    {"trailing full stop", "trail.\r\n1.0\r\n", {"trail."},
     "file.lst line 1: \"trail.\": \"trail.\" ends in a full stop, which Windows drops; rename the file"},
    {"trailing space", "space \r\n1.0\r\n", {"space "},
     "file.lst line 1: \"space \": \"space \" ends in a space, which Windows drops; rename the file"},
    {"folder ending in a full stop", "sub.\\x.dat\r\n1.0\r\n", {"sub./x.dat"},
     "file.lst line 1: \"sub.\\x.dat\": \"sub.\" ends in a full stop, which Windows drops; rename the file"},
    {"only full stops", "sub\\...\r\n1.0\r\n", {"sub/..."},
     "file.lst line 1: \"sub\\...\": \"...\" ends in a full stop, which Windows drops; rename the file"},
    {"two lines, one file on Windows", "twin\r\ntwin.\r\n1.0\r\n", {"twin", "twin."},
     "file.lst line 2: \"twin.\": \"twin.\" ends in a full stop, which Windows drops; rename the file"},
    {"every problem, not just the first", "\\a.txt\r\nb.txt\r\n\r\nc:d\r\n1.0\r\n", {},
     "file.lst line 1: \"\\a.txt\" is absolute; a line is a path relative to the target folder\n"
     "file.lst line 2: \"b.txt\" is missing from the payload folder {dir}\n"
     "file.lst line 3: empty file line; every line but the last names a file\n"
     "file.lst line 4: \"c:d\" has a drive or a colon; a line is a path relative to the target folder"},
    {"file line too long", kLong + "\r\n1.0\r\n", {},
     "file.lst line 1: the line is 65536 characters long; at most 65535 are allowed"},
    {"version line too long", "a.txt\r\n" + kLong + "\r\n", {"a.txt"},
     "file.lst line 2: the line is 65536 characters long; at most 16000 are allowed (what the version resource of "
     "setup.exe holds)"},
    {"version line longer than the version resource holds", "a.txt\r\n" + std::string(16001, '1') + "\r\n",
     {"a.txt"},
     "file.lst line 2: the line is 16001 characters long; at most 16000 are allowed (what the version resource of "
     "setup.exe holds)"},
    {"space before the version", "a.txt\r\n 1.0\r\n", {"a.txt"},
     "file.lst line 2: the payload version \" 1.0\" starts or ends with a space or tab; remove it (the version "
     "resource would not read the number)"},
    {"tab after the version", "a.txt\r\n1.0\t\r\n", {"a.txt"},
     "file.lst line 2: the payload version \"1.0<U+0009>\" starts or ends with a space or tab; remove it (the "
     "version resource would not read the number)"},
    {"a file the run deletes as obsolete", "Kesto.dll\r\nvimsel.DLL\r\nKESTO.cnt\r\nKesto.hlp\r\n1.0\r\n",
     {"Kesto.dll", "vimsel.DLL", "KESTO.cnt", "Kesto.hlp"},
     "file.lst line 1: \"Kesto.dll\": the setup deletes Kesto.dll from the target folder after unpacking, as a file "
     "of an earlier version\n"
     "file.lst line 2: \"vimsel.DLL\": the setup deletes Vimsel.dll from the target folder after unpacking, as a "
     "file of an earlier version\n"
     "file.lst line 3: \"KESTO.cnt\": the setup deletes Kesto.cnt from the target folder after unpacking, as a file "
     "of an earlier version\n"
     "file.lst line 4: \"Kesto.hlp\": the setup deletes Kesto.hlp from the target folder after unpacking, as a file "
     "of an earlier version"},
    {"a file the run renames a language module into", "tarvo.dll\r\nSekvo.dll\r\n1.0\r\n",
     {"tarvo.dll", "Sekvo.dll"},
     "file.lst line 1: \"tarvo.dll\": the setup deletes tarvo.dll and renames tarvo.dk to it after unpacking; list "
     "the module as tarvo.dk\n"
     "file.lst line 2: \"Sekvo.dll\": the setup deletes Sekvo.dll and renames Sekvo.dk to it after unpacking; list "
     "the module as Sekvo.DK"},
    {"a folder named like a file in other letter case", "x\r\nX\\y\r\n1.0\r\n", {"x", "X/y"},
     "file.lst line 2: \"X\\y\" needs the folder \"X\", which line 1 \"x\" names as a file (Windows ignores "
     "letter case in names); rename one of them"},
    {"a deeper folder named like a later file", "Sub\\Deep\\y.dat\r\nsub\\deep\r\n1.0\r\n",
     {"Sub/Deep/y.dat", "sub/deep"},
     "file.lst line 1: \"Sub\\Deep\\y.dat\" needs the folder \"Sub\\Deep\", which line 2 \"sub\\deep\" names as "
     "a file (Windows ignores letter case in names); rename one of them"},
    {"too many lines", Catalogue(ManyLines(70000)), {},
     "file.lst line 65537: the catalogue has 70000 lines; at most 65536 are allowed (the files and the version line)"},
};

class BadCatalogue : public Paypack, public testing::WithParamInterface<BadCase> {};

// Compares the whole error output, not a part of it, so an extra message fails the case as well.
// That includes the warnings about language modules: most of these catalogues name none, and still
// a refusal is expected to print its errors alone.
TEST_P(BadCatalogue, IsRefusedWithAMessageNamingTheLine) {
    const BadCase& c = GetParam();
    MakePayload(c.catalogue, c.files);
    const PackRun run = Pack();
    EXPECT_EQ(run.status, 1);
    // The scratch folder has the process number in its name, so the table cannot spell it out; its
    // placeholder is filled in here.
    EXPECT_EQ(run.errors, Replace(c.message, "{dir}", Payload().string()) + "\n");
    // A refused catalogue must leave none of the three outputs: a file left here could pass for
    // the result of a good run in a later build step.
    EXPECT_FALSE(fs::exists(Res()));
    EXPECT_FALSE(fs::exists(Header()));
    EXPECT_FALSE(fs::exists(Depfile()));
}

// GoogleTest takes only letters, digits and underscores in the name of a case, so "two lines, one
// entry" becomes "two_lines__one_entry".
INSTANTIATE_TEST_SUITE_P(Cases, BadCatalogue, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             std::string name;
                             // The cast matters: isalnum is undefined for a negative value, which
                             // a plain char above 0x7F can have.
                             for (const char* p = info.param.what; *p; ++p)
                                 name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             return name;
                         });

TEST_F(Paypack, RefusesAFolderWithoutCatalogue) {
    // SetUp has made the payload folder and nothing in it, so there is a folder to read but no
    // file.lst.
    const PackRun run = Pack();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "file.lst: cannot read " + (Payload() / "file.lst").string() + "\n");
}

TEST_F(Paypack, ARefusalRemovesTheOutputsOfAnEarlierRun) {
    MakePayload("a.txt\r\n1.0\r\n", {"a.txt"});
    // The first run has to succeed and leave its outputs, or the checks at the end would pass with
    // nothing there to remove.
    ASSERT_EQ(Pack().status, 0);
    ASSERT_TRUE(fs::exists(Res()));
    // Now the catalogue names b.txt, which is not made, while a.txt is still there from the first
    // call. The refusal is thus for b.txt alone.
    MakePayload("a.txt\r\nb.txt\r\n1.0\r\n", {});
    EXPECT_EQ(Pack().status, 1);
    EXPECT_FALSE(fs::exists(Res()));
    EXPECT_FALSE(fs::exists(Header()));
    EXPECT_FALSE(fs::exists(Depfile()));
}

// The longest line the program can walk is accepted as a line; here it names
// no file that can exist, so the refusal is for the file, not the length.
TEST_F(Paypack, ALineOfTheLongestLengthIsCheckedAsAFile) {
    // One character less than the row "file line too long" in the table above; together the two
    // pin the limit at 65535 from both sides.
    MakePayload(std::string(65535, 'a') + "\r\n1.0\r\n", {});
    const PackRun run = Pack();
    EXPECT_EQ(run.status, 1);
    // Searching backwards from position 0 can match at the start only, so this is a test for a
    // prefix. On failure just the first 80 characters are shown, because the message repeats the
    // whole line of 65535.
    EXPECT_EQ(run.errors.rfind("file.lst line 1: \"aaaa", 0), 0u) << run.errors.substr(0, 80);
    EXPECT_NE(run.errors.find("is missing from the payload folder"), std::string::npos);
}

// 65,536 lines is the most the program counts; each of them is then checked.
TEST_F(Paypack, TheMostLinesAreCheckedOneByOne) {
    // 65535 file lines and the version line make 65536, the most that is allowed. None of the
    // files is made.
    std::vector<std::string> lines = ManyLines(65535);
    lines.push_back("1.0");
    MakePayload(Catalogue(lines), {});
    const PackRun run = Pack();
    EXPECT_EQ(run.status, 1);
    // One message for each file line and no other output: a message about the number of lines, or
    // a check that gave up early, would change the count.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 65535);
    EXPECT_EQ(run.errors.find("at most"), std::string::npos);
    EXPECT_EQ(run.errors.rfind("file.lst line 1: \"f0\" is missing", 0), 0u);
}

// A setup without a language module builds, but every run of it fails.
const std::string kNoTarvo =
    "file.lst: warning: no line names the language module tarvo.dk; every run of this setup will end with "
    "\"Errors encountered during installing English language version.\"\n";
// Kept apart from the text for tarvo.dk so that a case can expect either warning alone. Where both
// are due, the one for tarvo.dk comes first.
const std::string kNoSekvo =
    "file.lst: warning: no line names the language module Sekvo.DK; every run of this setup will end with "
    "\"Errors encountered during installing English language version.\"\n";

// One catalogue the packer must accept. The lists of entries and of their sources run in parallel
// and need the same length: entry i holds the bytes of source i. A row that gives no warnings
// expects both, as a catalogue without language modules draws both; the run still succeeds.
struct GoodCase {
    const char* what;
    std::string catalogue;
    std::vector<std::string> files;         // as found in the payload folder
    std::vector<std::string> entries;       // expected, in order; FILE_LST is the catalogue
    std::vector<std::string> sourceOf;      // payload file of each entry ("" for FILE_LST)
    std::string warnings = kNoTarvo + kNoSekvo;
};

// The rows fix how a line becomes an entry name: letters go to upper case, and backslash, full
// stop, hyphen and the like become underscores, so "docs\read-me.txt" gives DOCS_READ_ME_TXT. They
// also fix the place of the catalogue's own entry: where the catalogue lists itself, that
// position, as in A_TXT, FILE_LST, B_TXT; otherwise behind the last file.
const GoodCase kGoodCases[] = {
    {"CR LF", "a.txt\r\nb.txt\r\n1.0\r\n", {"a.txt", "b.txt"},
     {"A_TXT", "B_TXT", "FILE_LST"}, {"a.txt", "b.txt", ""}},
    {"lone LF", "a.txt\nb.txt\n1.0\n", {"a.txt", "b.txt"}, {"A_TXT", "B_TXT", "FILE_LST"}, {"a.txt", "b.txt", ""}},
    {"lone CR, no break at the end", "a.txt\rb.txt\r1.0", {"a.txt", "b.txt"},
     {"A_TXT", "B_TXT", "FILE_LST"}, {"a.txt", "b.txt", ""}},
    {"mixed breaks", "a.txt\nb.txt\r1.0\r\n", {"a.txt", "b.txt"},
     {"A_TXT", "B_TXT", "FILE_LST"}, {"a.txt", "b.txt", ""}},
    {"only the version", "1.05.001\r\n", {}, {"FILE_LST"}, {""}},
    {"catalogue listed, in its place", "a.txt\r\nfile.lst\r\nb.txt\r\n1.0\r\n", {"a.txt", "b.txt"},
     {"A_TXT", "FILE_LST", "B_TXT"}, {"a.txt", "", "b.txt"}},
    {"catalogue listed in other letter case", "File.LST\r\na.txt\r\n1.0\r\n", {"a.txt"},
     {"FILE_LST", "A_TXT"}, {"", "a.txt"}},
    {"sub-folders", "sub\\x.dat\r\ndocs\\read-me.txt\r\n1.0\r\n", {"sub/x.dat", "docs/read-me.txt"},
     {"SUB_X_DAT", "DOCS_READ_ME_TXT", "FILE_LST"}, {"sub/x.dat", "docs/read-me.txt", ""}},
    {"all-digit name stays a name", "123\r\n1.0\r\n", {"123"}, {"123", "FILE_LST"}, {"123", ""}},
    {"dots that are not a parent", "..x.txt\r\nsub\\a..b\r\n1.0\r\n", {"..x.txt", "sub/a..b"},
     {"__X_TXT", "SUB_A__B", "FILE_LST"}, {"..x.txt", "sub/a..b", ""}},
    {"both language modules, in any letter case", "TARVO.DK\r\nsekvo.dk\r\n1.0\r\n", {"TARVO.DK", "sekvo.dk"},
     {"TARVO_DK", "SEKVO_DK", "FILE_LST"}, {"TARVO.DK", "sekvo.dk", ""}, ""},
    {"one language module missing", "tarvo.dk\r\n1.0\r\n", {"tarvo.dk"}, {"TARVO_DK", "FILE_LST"},
     {"tarvo.dk", ""}, kNoSekvo},
    {"a language module in a sub-folder is not the one renamed", "tarvo.dk\r\nsub\\Sekvo.DK\r\n1.0\r\n",
     {"tarvo.dk", "sub/Sekvo.DK"}, {"TARVO_DK", "SUB_SEKVO_DK", "FILE_LST"}, {"tarvo.dk", "sub/Sekvo.DK", ""},
     kNoSekvo},
    {"a file named like the start of a folder", "sub.txt\r\nsub\\x.dat\r\nsub\\x.dat2\r\n1.0\r\n",
     {"sub.txt", "sub/x.dat", "sub/x.dat2"}, {"SUB_TXT", "SUB_X_DAT", "SUB_X_DAT2", "FILE_LST"},
     {"sub.txt", "sub/x.dat", "sub/x.dat2", ""}},
    {"the longest version line", "a.txt\r\n" + std::string(16000, '7') + "\r\n", {"a.txt"}, {"A_TXT", "FILE_LST"},
     {"a.txt", ""}},
    {"characters the rule keeps", "x(1)_y~z!.txt\r\n1.0\r\n", {"x(1)_y~z!.txt"},
     {"X(1)_Y~Z!_TXT", "FILE_LST"}, {"x(1)_y~z!.txt", ""}},
};

class GoodCatalogue : public Paypack, public testing::WithParamInterface<GoodCase> {};

// Every entry comes back from the .res under its upper-case name, as raw data
// of neutral language, with the bytes of its file.
TEST_P(GoodCatalogue, PacksEveryEntryByteForByte) {
    const GoodCase& c = GetParam();
    MakePayload(c.catalogue, c.files);
    const PackRun run = Pack();
    ASSERT_EQ(run.status, 0) << run.errors;
    // Warnings share the error stream with refusals, so a run can succeed and still have output
    // here; the exit status alone tells the two apart.
    EXPECT_EQ(run.errors, c.warnings);

    const std::vector<ResRecord> records = ReadResFile(ReadFile(Res()));
    // Two records more than entries: the empty one in front and the digest list at the end. This
    // must be an assertion, since the loop below indexes the records by the number of entries.
    ASSERT_EQ(records.size(), c.entries.size() + 2);
    ExpectDigestList(records);
    // A 32-bit .res file opens with a record that has type 0, name 0 and no data. The entries
    // therefore start at index 1.
    const ResRecord& empty = records[0];
    EXPECT_TRUE(empty.typeIsId && empty.typeId == 0 && empty.nameIsId && empty.nameId == 0);
    EXPECT_EQ(empty.headerSize, 32u);
    EXPECT_EQ(empty.data, "");
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const ResRecord& r = records[i + 1];
        SCOPED_TRACE(c.entries[i]);
        EXPECT_TRUE(r.typeIsId);
        EXPECT_EQ(r.typeId, 10);
        // The name has to be stored as text even where it looks like a number: the file "123" must
        // become the name "123", not the number 123.
        EXPECT_FALSE(r.nameIsId);
        EXPECT_EQ(r.name, Wide(c.entries[i]));
        EXPECT_EQ(r.memoryFlags, 0x0030);
        EXPECT_EQ(r.language, 0);
        // The catalogue is compared with the bytes of the table row, the other entries with their
        // files read again from disk, so the order of the records is checked along with their
        // content.
        const std::string expected =
            c.sourceOf[i].empty() ? c.catalogue : ReadFile(Payload() / c.sourceOf[i]);
        EXPECT_EQ(r.data, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoodCatalogue, testing::ValuesIn(kGoodCases),
                         [](const testing::TestParamInfo<GoodCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             return name;
                         });

// Sizes that are not a multiple of four, and one that is, so padding is
// exercised on both sides.
TEST_F(Paypack, PadsEachRecordWithoutTouchingTheData) {
    MakePayload("a\r\nbb\r\nccc\r\ndddd\r\n1\r\n", {});
    // Replaces the standard content with the name and one byte 0xFF, giving 2, 3, 4 and 5 bytes,
    // which need 2, 1, 0 and 3 bytes of padding. The last byte is not zero, so a lost byte or
    // padding counted as data shows up in the comparison.
    for (const char* name : {"a", "bb", "ccc", "dddd"}) WriteFile(Payload() / name, std::string(name) + "\xFF");
    ASSERT_EQ(Pack().status, 0);
    const std::string res = ReadFile(Res());
    EXPECT_EQ(res.size() % 4, 0u);
    const std::vector<ResRecord> records = ReadResFile(res);
    // The empty record, four files, the catalogue and the digest list. The catalogue does not list
    // itself here, so it is at index 5, behind the files.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[1].data, "a\xFF");
    EXPECT_EQ(records[4].data, "dddd\xFF");
    EXPECT_EQ(records[5].data, "a\r\nbb\r\nccc\r\ndddd\r\n1\r\n");
}

// Packs the payload folder the build names, not a made-up one. A change to its catalogue, such as
// a new file, another order or a new version, has to be followed in the entries, the header text
// and the depfile below.
TEST_F(Paypack, ThePresentPayloadRoundTrips) {
    const fs::path payload = PAYLOAD_DIR;
    const PackRun run = Pack(payload);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    // In the order of the catalogue. The entry for file.lst stands in the middle because that is
    // where the catalogue lists itself; the four .def files follow it. The letter case of the file
    // names counts when they are read back.
    const struct {
        const char* entry;
        const char* file;
    } expected[] = {
        {"TARVO_CNT", "Tarvo.cnt"}, {"TARVO_DK", "tarvo.dk"}, {"TARVO_EXE", "Tarvo.exe"},
        {"TARVO_HLP", "TARVO.HLP"}, {"SEKVO_DK", "Sekvo.DK"}, {"FILE_LST", "file.lst"},
        {"PA_DEF", "PA.def"},       {"PB_DEF", "PB.def"},     {"PC_DEF", "PC.def"},
        {"PD_DEF", "PD.def"},
    };
    const std::vector<ResRecord> records = ReadResFile(ReadFile(Res()));
    ASSERT_EQ(records.size(), std::size(expected) + 2);
    ExpectDigestList(records);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].entry);
        EXPECT_EQ(records[i + 1].name, Wide(expected[i].entry));
        const std::string source = ReadFile(payload / expected[i].file);
        // A file that cannot be read comes back as an empty string and would equal an entry that
        // is wrongly empty, so rule that out first.
        EXPECT_FALSE(source.empty());
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
        EXPECT_TRUE(records[i + 1].data == source) << "bytes differ";
    }

    // The version text is taken over as it stands, while the numbers lose their leading zeros and
    // are filled up to four: 1.05.001 becomes 1,5,1,0. In C a leading zero would make a number
    // octal.
    EXPECT_EQ(ReadFile(Header()),
              "// Made by the payload packer from the last line of the catalogue.\n"
              "#pragma once\n"
              "#define PAYLOAD_VERSION_W L\"1.05.001\"\n"
              "#define PAYLOAD_VERSION_A \"1.05.001\"\n"
              "#define PAYLOAD_VERSION_NUMBERS 1,5,1,0\n");

    // The depfile is one make rule: the .res depends on the files read for it, one to a continued
    // line. The catalogue comes first here, although its entry is the sixth in the .res.
    std::string depfile = Res().string() + ":";
    for (const char* f : {"file.lst", "Tarvo.cnt", "tarvo.dk", "Tarvo.exe", "TARVO.HLP", "Sekvo.DK", "PA.def",
                          "PB.def", "PC.def", "PD.def"})
        depfile += " \\\n  " + (payload / f).string();
    EXPECT_EQ(ReadFile(Depfile()), depfile + "\n");
}

// The program's own resources are not packed but listed, as the resource
// compiler stores them: raw data as it is, a bitmap without its file header
// and under its type; they join the depfile.
TEST_F(Paypack, ListsTheProgramsOwnResourcesAsTheResourceCompilerStoresThem) {
    MakePayload("a\r\n1.0\r\n", {"a"});
    // The file header of a bitmap is 14 bytes, the letters BM and 12 more. What is left after it,
    // "pixels", is the part the digest must cover.
    const std::string bitmapHeader = "BM" + std::string(12, '\x01');
    WriteFile(Own() / "licence.txt", "licence\r\n");
    WriteFile(Own() / "ok.bmp", bitmapHeader + "pixels");
    // An own resource is given as its type, its entry name and its path. The paths are quoted here
    // because Pack passes this text on as it is.
    const PackRun run = Pack(Payload(), "--own RCDATA UI_LICENCE_TXT '" + (Own() / "licence.txt").string() +
                                            "' --own BITMAP UI_OK_BMP '" + (Own() / "ok.bmp").string() + "'");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<ResRecord> records = ReadResFile(ReadFile(Res()));
    ASSERT_EQ(records.size(), 4u);  // the empty record, a, the catalogue, the list
    // The payload entries come first, then the own resources in the order of the command line. Raw
    // data is listed by name alone, a bitmap with its type number in front. ExpectDigestList does
    // not fit here, since the own resources have a line in the list but no record in the .res. The
    // lengths given must match the texts: "content of a" and its line break are 14 bytes.
    EXPECT_EQ(records.back().data, "A " + core::ToHex(core::Sha256::Of("content of a\r\n", 14)) + "\r\n" +
                                       "FILE_LST " + core::ToHex(core::Sha256::Of("a\r\n1.0\r\n", 8)) + "\r\n" +
                                       "UI_LICENCE_TXT " + core::ToHex(core::Sha256::Of("licence\r\n", 9)) + "\r\n" +
                                       "#2/UI_OK_BMP " + core::ToHex(core::Sha256::Of("pixels", 6)) + "\r\n");
    const std::string dep = ReadFile(Depfile());
    EXPECT_NE(dep.find((Own() / "ok.bmp").string()), std::string::npos) << dep;

    // What is no bitmap, or is not there, fails the build.
    WriteFile(Own() / "bad.bmp", "not a bitmap");
    for (const std::string& more : {"--own BITMAP UI_OK_BMP '" + (Own() / "bad.bmp").string() + "'",
                                    "--own RCDATA UI_LICENCE_TXT '" + (Own() / "missing.txt").string() + "'"}) {
        const PackRun bad = Pack(Payload(), more);
        EXPECT_EQ(bad.status, 1) << more;
        EXPECT_NE(bad.errors.find("paypack: cannot read "), std::string::npos) << bad.errors;
        // The good run above has left a .res, so this also shows that a failure over an own
        // resource removes the earlier output.
        EXPECT_FALSE(fs::exists(Res()));
    }
    // A type other than those used above is an error in the command line, kept apart by status 2
    // from status 1 for content that is refused or cannot be read.
    EXPECT_EQ(Pack(Payload(), "--own ICON X y").status, 2);
}

TEST_F(Paypack, DepfileEscapesSpacesInNames) {
    MakePayload("my file.txt\r\n1.0\r\n", {"my file.txt"});
    ASSERT_EQ(Pack().status, 0);
    const std::string dep = ReadFile(Depfile());
    // In a depfile a space separates two names, so an unescaped "my file.txt" would be read as the
    // files "my" and "file.txt". The line break in the searched text shows that the name ends the
    // rule: the file comes behind the catalogue.
    EXPECT_NE(dep.find("payload/my\\ file.txt\n"), std::string::npos) << dep;
}

}  // namespace
