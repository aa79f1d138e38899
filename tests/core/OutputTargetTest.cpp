// Output names that are not plain files. Save, both exports and every qmlang output go through
// WriteFileAtomically: a file is replaced whole, a stream is written into, and nothing that is not
// a file is ever renamed over (as root that could be the system's /dev/null).
#include "files/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

#include "tests/support/FailAfterDevice.h"
#include "tests/support/Files.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

TQMWriteResult Write(const QString& Target, const QByteArray& Bytes, const TQMDeviceDecorator& Decorator = {}) {
    return WriteFileAtomically(
        Target,
        [&Bytes](QIODevice& Device, QString& Error) {
            return WriteAll(Device, Bytes.constData(), Bytes.size(), Error);
        },
        Decorator);
}

struct stat Status(const QString& Path) {
    struct stat st {};
    ::lstat(QFile::encodeName(Path).constData(), &st);
    return st;
}

// Everything that arrived on a descriptor opened without blocking.
QByteArray Drain(int Handle) {
    QByteArray got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(Handle, buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    return got;
}

class OutputTargets : public ::testing::Test {
protected:
    void TearDown() override {
        for (const int handle : FHandles)
            ::close(handle);
    }

    QString Path(const char* Name) const { return FDir.filePath(QString::fromLatin1(Name)); }
    QByteArray Native(const char* Name) const { return QFile::encodeName(Path(Name)); }
    int Keep(int Handle) {
        FHandles.push_back(Handle);
        return Handle;
    }
    // A device node like the system's; false where nodes cannot be made (a container may forbid it).
    bool MakeNode(const char* Name, mode_t Kind, unsigned Major, unsigned Minor) const {
        return ::mknod(Native(Name).constData(), Kind | 0666, makedev(Major, Minor)) == 0;
    }
    // Everything in the folder (or a folder below it), temporary files included.
    QStringList Entries(const QString& Below = {}) const {
        return QDir(FDir.filePath(Below))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir FDir;
    std::vector<int> FHandles;
};

TEST_F(OutputTargets, StreamsAreWrittenIntoAndStayWhatTheyWere) {
    ASSERT_EQ(::mkfifo(Native("fifo").constData(), 0666), 0);
    // A reader that is already there, so that opening the pipe for writing does not wait.
    const int fifoReader = Keep(::open(Native("fifo").constData(), O_RDONLY | O_NONBLOCK));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    Keep(pipeEnds[0]);
    Keep(pipeEnds[1]);
    ASSERT_EQ(::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK), 0);
    // Files the shell opened for a redirection: one appending (>>), one already written into.
    WriteFile(Path("log"), "log\n");
    const int appending = Keep(::open(Native("log").constData(), O_WRONLY | O_APPEND));
    const int writing = Keep(::open(Native("out").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
    ASSERT_EQ(::write(writing, "head:", 5), 5);
    const bool nodes = MakeNode("null", S_IFCHR, 1, 3);

    const struct {
        const char* name;
        QString target;
        std::function<QByteArray()> received;
        QByteArray expected;
        QString kept; // what must still be what it was, and its kind
        mode_t kind;
    } cases[] = {
        {"fifo", Path("fifo"), [&] { return Drain(fifoReader); }, "bytes", Path("fifo"), S_IFIFO},
        {"/dev/fd", QStringLiteral("/dev/fd/%1").arg(pipeEnds[1]), [&] { return Drain(pipeEnds[0]); }, "bytes", {}, 0},
        {"/proc/self/fd",
         QStringLiteral("/proc/self/fd/%1").arg(pipeEnds[1]),
         [&] { return Drain(pipeEnds[0]); },
         "bytes",
         {},
         0},
        {"appending descriptor", QStringLiteral("/dev/fd/%1").arg(appending), [&] { return ReadFile(Path("log")); },
         "log\nbytes", Path("log"), S_IFREG},
        {"descriptor at its offset", QStringLiteral("/proc/self/fd/%1").arg(writing),
         [&] { return ReadFile(Path("out")); }, "head:bytes", Path("out"), S_IFREG},
        {"character device", nodes ? Path("null") : QString(), [] { return QByteArray(); }, {}, Path("null"), S_IFCHR},
    };
    for (const auto& c : cases) {
        if (c.target.isEmpty())
            continue;
        SCOPED_TRACE(c.name);
        const ino_t inode = c.kept.isEmpty() ? 0 : Status(c.kept).st_ino;
        const TQMWriteResult result = Write(c.target, "bytes");
        EXPECT_TRUE(result) << result.Message().toStdString();
        EXPECT_EQ(c.received(), c.expected);
        if (!c.kept.isEmpty()) {
            EXPECT_EQ(Status(c.kept).st_mode & S_IFMT, c.kind);
            EXPECT_EQ(Status(c.kept).st_ino, inode);
        }
    }
    EXPECT_EQ(Entries().size(), nodes ? 4 : 3); // no temporary file anywhere
    if (!nodes)
        GTEST_SKIP() << "device nodes cannot be made here";
}

TEST_F(OutputTargets, AWriteErrorOnAStreamIsStillAFailure) {
    ASSERT_EQ(::mkfifo(Native("fifo").constData(), 0666), 0);
    Keep(::open(Native("fifo").constData(), O_RDONLY | O_NONBLOCK));
    TQMWriteResult result = Write(Path("fifo"), "bytes", FailAfter(2));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, QStringLiteral("No space left on device"));
    EXPECT_EQ(Status(Path("fifo")).st_mode & S_IFMT, mode_t(S_IFIFO));

    // A descriptor open for reading only. It leads to a file of the test's own: a test that fails
    // must not be able to replace anything outside its folder.
    WriteFile(Path("input"), "input");
    result = Write(QStringLiteral("/dev/fd/%1").arg(Keep(::open(Native("input").constData(), O_RDONLY))), "bytes");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, qt_error_string(EBADF));
    EXPECT_EQ(ReadFile(Path("input")), QByteArray("input"));
    const int closed = ::dup(0);
    ::close(closed);
    result = Write(QStringLiteral("/proc/self/fd/%1").arg(closed), "bytes");
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Message().contains(QStringLiteral("/proc/self/fd/%1").arg(closed)));

    if (!MakeNode("full", S_IFCHR, 1, 7))
        GTEST_SKIP() << "device nodes cannot be made here";
    result = Write(Path("full"), "bytes");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Message(), QStringLiteral("Cannot write \"%1\": %2").arg(Path("full"), qt_error_string(ENOSPC)));
    EXPECT_EQ(Status(Path("full")).st_mode & S_IFMT, mode_t(S_IFCHR));
}

TEST_F(OutputTargets, SocketsAndBlockDevicesAreRefusedAndLeftAlone) {
    const int server = Keep(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = Native("socket");
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const bool nodes = MakeNode("disk", S_IFBLK, 7, 0);
    const QStringList before = Entries();

    const struct {
        const char* name;
        mode_t kind;
        const char* reason;
    } cases[] = {{"socket", S_IFSOCK, "it is a socket, not a file"},
                 {"disk", S_IFBLK, "it is a block device, not a file"}};
    for (const auto& c : cases) {
        if (!nodes && c.kind == S_IFBLK)
            continue;
        SCOPED_TRACE(c.name);
        const QString target = Path(c.name);
        const TQMWriteResult result = Write(target, "bytes");
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Message(), QStringLiteral("Cannot write \"%1\": %2").arg(target, QLatin1StringView(c.reason)));
        EXPECT_EQ(Status(target).st_mode & S_IFMT, c.kind);
    }
    EXPECT_EQ(Entries(), before);
    if (!nodes)
        GTEST_SKIP() << "device nodes cannot be made here";
}

TEST_F(OutputTargets, ALinkIsFollowedAndTheFileItLeadsToReplacedWhole) {
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("other")));
    const struct {
        const char* link;
        const char* leadsTo; // as written in the link
    } cases[] = {{"same-folder", "real"},
                 {"other/up-and-back", "../real"},
                 {"other/absolute", nullptr},
                 {"other/to-a-link", "../same-folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        WriteFile(Path("real"), "old");
        const QByteArray leadsTo = c.leadsTo != nullptr ? QByteArray(c.leadsTo) : Native("real");
        QFile::remove(Path(c.link));
        ASSERT_EQ(::symlink(leadsTo.constData(), Native(c.link).constData()), 0);
        const ino_t inode = Status(Path("real")).st_ino;
        const QString linkTarget = QFile::symLinkTarget(Path(c.link));

        // A failed write leaves the file as it was and nothing beside it or beside the link.
        EXPECT_FALSE(Write(Path(c.link), "new bytes", FailAfter(4)));
        EXPECT_EQ(ReadFile(Path("real")), QByteArray("old"));

        const TQMWriteResult result = Write(Path(c.link), "new bytes");
        EXPECT_TRUE(result) << result.Message().toStdString();
        EXPECT_EQ(ReadFile(Path("real")), QByteArray("new bytes"));
        EXPECT_NE(Status(Path("real")).st_ino, inode); // renamed into place, not written in place
        EXPECT_TRUE(S_ISLNK(Status(Path(c.link)).st_mode));
        EXPECT_EQ(QFile::symLinkTarget(Path(c.link)), linkTarget);
    }
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("other"), QStringLiteral("real"), QStringLiteral("same-folder")}));
    EXPECT_EQ(Entries(QStringLiteral("other")),
              (QStringList{QStringLiteral("absolute"), QStringLiteral("to-a-link"), QStringLiteral("up-and-back")}));

    // A link to nothing yet gets its file, and stays a link.
    ASSERT_EQ(::symlink("later", Native("dangling").constData()), 0);
    EXPECT_TRUE(Write(Path("dangling"), "made"));
    EXPECT_EQ(ReadFile(Path("later")), QByteArray("made"));
    EXPECT_TRUE(S_ISLNK(Status(Path("dangling")).st_mode));
}

// Takes from this thread, until the end of the scope, root's power to ignore file permissions, so
// that a folder without write permission keeps root out as it keeps out everyone else.
class ScopedPermissionChecks {
public:
    ScopedPermissionChecks() {
        FHeader.version = _LINUX_CAPABILITY_VERSION_3;
        FHeader.pid = 0;
        FActive = ::syscall(SYS_capget, &FHeader, FSaved) == 0;
        __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        FActive = FActive && ::syscall(SYS_capset, &FHeader, reduced) == 0;
    }
    ~ScopedPermissionChecks() {
        if (FActive)
            ::syscall(SYS_capset, &FHeader, FSaved);
    }

private:
    __user_cap_header_struct FHeader{};
    __user_cap_data_struct FSaved[2]{};
    bool FActive = false;
};

// A file that may be written in a folder where no file may be made: QSaveFile, if allowed, falls
// back to writing such a file in place, and a failure half way would lose it. The write must fail
// instead and leave the file as it was.
TEST(AtomicWrite, NoTemporaryFileMeansNoWriteEvenWhereTheFileItselfIsWritable) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    const QString target = folder + QStringLiteral("/project.qlp");
    ASSERT_TRUE(QDir().mkdir(folder));
    WriteFile(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    TQMWriteResult result;
    {
        const ScopedPermissionChecks checks;
        QFile inPlace(target);
        QFile beside(folder + QStringLiteral("/probe"));
        const bool premise =
            inPlace.open(QIODevice::WriteOnly | QIODevice::Append) && !beside.open(QIODevice::WriteOnly);
        inPlace.close();
        if (premise)
            result = Write(target, "new bytes");
        else
            ADD_FAILURE() << "file permissions are not checked here, so the test proves nothing";
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Message(), QStringLiteral("Cannot write \"%1\": %2").arg(target, qt_error_string(EACCES)));
    EXPECT_EQ(ReadFile(target), QByteArray("old"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("project.qlp")});
}

// The file an import reads is never replaced by its output, however the output's name comes to
// lead there: as a link before the write, or switched to one while the output is being made.
TEST_F(OutputTargets, AKeptFileIsNeverReplacedWhereverTheNameLeads) {
    WriteFile(Path("in.po"), "the translator's work");
    const TQMKeepFile keep{FileIdentityOf(Path("in.po")), QStringLiteral("it is the file being imported")};
    ASSERT_TRUE(keep.Identity.Valid);
    const auto writeKept = [&](const char* Name, const std::function<void()>& Meanwhile) {
        return WriteFileAtomically(
            Path(Name),
            [&](QIODevice& Device, QString& Error) {
                Meanwhile();
                return WriteAll(Device, "output", 6, Error);
            },
            {}, keep);
    };
    // Already a link when the write starts.
    ASSERT_TRUE(QFile::link(Path("in.po"), Path("linked.qlp")));
    TQMWriteResult result = writeKept("linked.qlp", [] {});
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, keep.Why);
    // Switched to a link while the output is made.
    WriteFile(Path("out.qlp"), "old output");
    result = writeKept("out.qlp", [&] {
        QFile::remove(Path("out.qlp"));
        QFile::link(Path("in.po"), Path("out.qlp"));
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, keep.Why);
    EXPECT_EQ(ReadFile(Path("in.po")), QByteArray("the translator's work"));
    EXPECT_TRUE(QFileInfo(Path("out.qlp")).isSymLink());
    EXPECT_EQ(Entries(),
              (QStringList{QStringLiteral("in.po"), QStringLiteral("linked.qlp"), QStringLiteral("out.qlp")}));
    // Any other file is written as ever.
    EXPECT_TRUE(writeKept("other.qlp", [] {}));
    EXPECT_EQ(ReadFile(Path("other.qlp")), QByteArray("output"));
}

} // namespace
#endif
