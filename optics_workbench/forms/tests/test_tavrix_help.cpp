// The help file shipped beside the program has a topic for every help
// context the program opens.
#include "platform/help.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(TavrixHelpFile, EveryContextHasItsTopic) {
    const QString path = QFileInfo(QStringLiteral(__FILE__))
                             .dir()
                             .filePath(QStringLiteral("../../../data/tavrix/TAVRIX.HLP"));
    const std::optional<plat::HelpFile> file = plat::HelpFile::Load(path);
    ASSERT_TRUE(file.has_value()) << path.toStdString();
    EXPECT_FALSE(file->ContentsTopic().body.trimmed().isEmpty());
    // Workspace 5, menus 7 to 10, toolbar 17, index table 19, game window 20,
    // game menu 21, screen help 22, status line 23.
    for (int context : {5, 7, 8, 9, 10, 17, 19, 20, 21, 22, 23}) {
        SCOPED_TRACE(context);
        const plat::HelpTopic* topic = file->Find(context);
        ASSERT_NE(topic, nullptr);
        EXPECT_FALSE(topic->title.isEmpty());
        EXPECT_GT(topic->body.size(), 100);
    }
    EXPECT_EQ(file->Topics().size(), 11u);
}
