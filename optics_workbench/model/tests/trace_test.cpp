#include "optics/trace.h"
#include "optics_fixture.h"

#include <QProcess>

using namespace optics;
using optics::testing::ReadBytes;

namespace {

QString DataFile(const char* name) {
    return QStringLiteral(OPTICS_TEST_DATA "/") + QString::fromLatin1(name);
}

struct TraceRun {
    int code;
    QString out, err;
};

TraceRun Trace(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const auto request = ParseTraceArguments(args);
    if (!request) return {kTraceUsage, {}, TraceUsage()};
    const int code = RunTrace(*request, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

} // namespace

// Two mirrors and a glass block: the ray bounces at (100,200), enters the
// block from below at (180,120) and runs on as the golden trace says.
TEST(Trace, GoldenTraceOfTheFixture) {
    const QString golden = QString::fromLatin1(ReadBytes(DataFile("trace_fixture.golden")));
    ASSERT_FALSE(golden.isEmpty());
    ASSERT_TRUE(golden.startsWith("To1=(100,200)\nTo2=(180,120)\n"));
    const TraceRun r = Trace({DataFile("trace_fixture.exp"), "10", "110", "20", "120"});
    EXPECT_EQ(r.code, kTraceOk) << r.err.toStdString();
    EXPECT_EQ(r.out, golden);
}

TEST(Trace, ToolProcessGivesTheGoldenTrace) {
    const QByteArray golden = ReadBytes(DataFile("trace_fixture.golden"));
    QProcess p;
    p.start(QStringLiteral(TAVRIX_TRACE_PATH),
            {DataFile("trace_fixture.exp"), "10", "110", "20", "120", "100"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), kTraceOk);
    EXPECT_EQ(p.readAllStandardOutput(), golden);

    QProcess bad;
    bad.start(QStringLiteral(TAVRIX_TRACE_PATH), {DataFile("trace_fixture.exp"), "10", "110"});
    ASSERT_TRUE(bad.waitForFinished(30000));
    EXPECT_EQ(bad.exitCode(), kTraceUsage);
    EXPECT_TRUE(bad.readAllStandardError().startsWith("usage: tavrix-trace FILE X1 Y1 X2 Y2 [N]"));
    EXPECT_TRUE(bad.readAllStandardOutput().isEmpty());
}

TEST(Trace, ArgumentsAndOutcomes) {
    const QString fixture = DataFile("trace_fixture.exp");
    struct Row {
        const char* name;
        QStringList args;
        int code;
        QString out;
        QString errStart;
    };
    const Row rows[] = {
        {"too few arguments", {fixture, "1", "2", "3"}, kTraceUsage, "", "usage:"},
        {"too many arguments", {fixture, "1", "2", "3", "4", "5", "6"}, kTraceUsage, "", "usage:"},
        {"a fraction", {fixture, "10.5", "110", "20", "120"}, kTraceUsage, "", "usage:"},
        {"a coordinate beyond 16 bits",
         {fixture, "10", "110", "40000", "120"},
         kTraceUsage,
         "",
         "usage:"},
        {"N 0", {fixture, "10", "110", "20", "120", "0"}, kTraceUsage, "", "usage:"},
        {"N 32667", {fixture, "10", "110", "20", "120", "32667"}, kTraceUsage, "", "usage:"},
        {"N with a sign", {fixture, "10", "110", "20", "120", "+5"}, kTraceUsage, "", "usage:"},
        {"two steps",
         {fixture, "10", "110", "20", "120", "2"},
         kTraceOk,
         "To1=(100,200)\nTo2=(180,120)\nstopped\n",
         ""},
        {"a zero-length start leaves at once",
         {fixture, "10", "110", "10", "110"},
         kTraceOk,
         "left\n",
         ""},
        {"straight out of the workspace",
         {fixture, "10", "110", "0", "110"},
         kTraceOk,
         "left\n",
         ""},
        {"the first segment crosses a mirror",
         {fixture, "10", "190", "10", "210"},
         kTraceCrosses,
         "",
         "The light ray may not intersect any OTHER OBJECT and also itself!!\n"},
        {"a missing file",
         {"/nonexistent/none.exp", "1", "2", "3", "4"},
         kTraceCorrupt,
         "",
         "The file, /nonexistent/none.exp, is corrupt. Tavrix for Windows is unable to read "
         "it.\n"},
        {"not an experiment file",
         {DataFile("trace_fixture.golden"), "1", "2", "3", "4"},
         kTraceCorrupt,
         "",
         "The file, "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TraceRun t = Trace(r.args);
        EXPECT_EQ(t.code, r.code);
        EXPECT_EQ(t.out, r.out);
        if (r.errStart.isEmpty())
            EXPECT_TRUE(t.err.isEmpty()) << t.err.toStdString();
        else
            EXPECT_TRUE(t.err.startsWith(r.errStart)) << t.err.toStdString();
    }
    // Bouncing between the two mirrors past the outline refresh (120, 240) and
    // the clearing question (240, answered No).
    QString bounces;
    for (int k = 1; k <= 300; ++k)
        bounces += QString("To%1=(300,%2)\n").arg(k).arg(k % 2 ? 200 : 20);
    const TraceRun b = Trace({fixture, "300", "110", "300", "120", "300"});
    EXPECT_EQ(b.code, kTraceOk);
    EXPECT_EQ(b.out, bounces + "stopped\n");
    // The fixture itself is never written to.
    EXPECT_FALSE(ReadBytes(fixture).contains("Running Experiment"));
}
