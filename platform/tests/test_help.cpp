// Help files and the help viewer.
#include "platform/help.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

const char* const Sample = "# Tavrix help\r\n"
                           "@contents Tavrix Help Contents\r\n"
                           "Choose a subject.\r\n"
                           "\r\n"
                           "@topic 10 Drawing Mirrors\r\n"
                           "Click twice to draw a mirror.\r\n"
                           "\r\n"
                           "Mirrors always reflect.\r\n"
                           "\r\n"
                           "\r\n"
                           "@topic 20 Running a Ray\r\n"
                           "Press Go.\r\n"
                           "@topic x Not a topic line\r\n"
                           "@topic 30 The Ray Step in Detail\r\n";

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(HelpFile, ParsesTopicsAndFindsThem) {
    const auto hf = HelpFile::Parse(Sample);
    ASSERT_TRUE(hf.has_value());
    EXPECT_EQ(hf->ContentsTopic().title, "Tavrix Help Contents");
    EXPECT_EQ(hf->ContentsTopic().body, "Choose a subject.");
    ASSERT_EQ(hf->Topics().size(), 3u);

    const HelpTopic* mirrors = hf->Find(10);
    ASSERT_NE(mirrors, nullptr);
    EXPECT_EQ(mirrors->title, "Drawing Mirrors");
    EXPECT_EQ(mirrors->body, "Click twice to draw a mirror.\n\nMirrors always reflect.")
        << "inner blank lines kept, trailing ones dropped";
    ASSERT_NE(hf->Find(20), nullptr);
    EXPECT_EQ(hf->Find(20)->body, "Press Go.\n@topic x Not a topic line")
        << "a topic line without a number stays text";
    EXPECT_EQ(hf->Find(30)->body, "");
    EXPECT_EQ(hf->Find(99), nullptr);

    EXPECT_FALSE(HelpFile::Parse("@topic 1 Only a topic\ntext\n").has_value())
        << "no contents topic";
    EXPECT_FALSE(HelpFile::Load("/nonexistent/HELP.HLP").has_value());
}

TEST(HelpFile, SearchMatchesTitlesIgnoringCase) {
    const auto hf = HelpFile::Parse(Sample);
    ASSERT_TRUE(hf.has_value());
    auto titles = [&](const QString& w) {
        QStringList out;
        for (const HelpTopic* t : hf->Search(w)) out << t->title;
        return out;
    };
    EXPECT_EQ(titles("RAY"), (QStringList{"Running a Ray", "The Ray Step in Detail"}));
    EXPECT_EQ(titles("contents"), QStringList{"Tavrix Help Contents"});
    EXPECT_EQ(titles("reflect"), QStringList{}) << "body text is not searched";
    EXPECT_EQ(titles("").size(), 4);
}

TEST(HelpViewer, OpensTopicsAndNeverFailsTheCaller) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "TAVRIX.HLP", Sample);
    HelpViewer v;
    EXPECT_EQ(v.CurrentTitle(), "");

    v.ShowContext(path, 10);
    EXPECT_EQ(v.CurrentTitle(), "Drawing Mirrors");
    ASSERT_NE(v.Window(), nullptr);
    EXPECT_TRUE(v.Window()->isVisible());

    v.ShowContext(path, 77);
    EXPECT_EQ(v.CurrentTitle(), "Tavrix Help Contents");
    EXPECT_TRUE(v.CurrentText().contains("not found")) << v.CurrentText().toStdString();

    v.Help(path, help::HelpOnHelp, 0);
    EXPECT_EQ(v.CurrentTitle(), "How to Use Help");

    v.Help(path, help::Search, 0);
    EXPECT_TRUE(v.SearchOpen());
    v.SearchFor("ray");
    EXPECT_EQ(v.SearchResults(), (QStringList{"Running a Ray", "The Ray Step in Detail"}));
    v.OpenSearchResult(1);
    EXPECT_EQ(v.CurrentTitle(), "The Ray Step in Detail");

    v.Help(path, help::Quit, 0);
    EXPECT_EQ(v.CurrentTitle(), "");

    const QString missing = dir.filePath("MISSING.HLP");
    v.ShowContents(missing);
    EXPECT_TRUE(v.Window()->isVisible());
    EXPECT_TRUE(v.CurrentText().contains(missing));
    v.ShowContext(missing, 10);
    EXPECT_TRUE(v.CurrentText().contains(missing));
}
