// One RIQ per program folder: a second program on the folder is told so and ends.

#include "Instanzsperre.h"
#include "Programmstart.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace riq;

TEST(Instanzsperre, ASecondProgramOnTheFolderIsToldAndEndsUntilTheFirstHasEnded)
{
    riq::test::TempDir ordner;
    // The first RIQ, a process of its own: it holds the folder until its pipe is closed.
    int halten[2], bereit[2];
    ASSERT_EQ(::pipe(halten), 0);
    ASSERT_EQ(::pipe(bereit), 0);
    const pid_t erster = ::fork();
    ASSERT_GE(erster, 0);
    if (erster == 0) {
        ::close(halten[1]);
        const TInstanzsperre sperre(ordner.path());
        const char zeichen = sperre.Erhalten() ? 'j' : 'n';
        if (::write(bereit[1], &zeichen, 1) != 1)
            ::_exit(1);
        char egal;
        while (::read(halten[0], &egal, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(halten[0]);
    ::close(bereit[1]);
    char zeichen = 0;
    ASSERT_EQ(::read(bereit[0], &zeichen, 1), 1);
    ASSERT_EQ(zeichen, 'j');

    std::vector<QString> gezeigt;
    const auto zeigen = [&](const QString& text) { gezeigt.push_back(text); };
    EXPECT_EQ(ProgrammordnerBelegen(ordner.path(), zeigen), nullptr);
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt.front(), QString::fromUtf8("RIQ läuft bereits in diesem Programmordner"));
    // The same folder by another path is the same folder.
    const auto link = ordner.path().parent_path() / (ordner.path().filename().string() + "-link");
    std::filesystem::create_directory_symlink(ordner.path(), link);
    EXPECT_FALSE(TInstanzsperre(link).Erhalten());
    std::filesystem::remove(link);

    // The first one ends (however it ends): the folder is free, and held by the next.
    ::close(halten[1]);
    ::waitpid(erster, nullptr, 0);
    ::close(bereit[0]);
    gezeigt.clear();
    const auto sperre = ProgrammordnerBelegen(ordner.path(), zeigen);
    ASSERT_NE(sperre, nullptr);
    EXPECT_TRUE(gezeigt.empty());
    EXPECT_FALSE(TInstanzsperre(ordner.path()).Erhalten());
}
