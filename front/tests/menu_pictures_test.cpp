// The menu's pages on the generated starter world, as a pilot sees them after the login: the main
// page and the club list stand over a painted picture of the island, with no flat placeholder
// shapes behind their entries; the pages' own controls show whole and clear of each other. The
// grabs are kept beside the test binary for a person to look at.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "front/tests/front_fixture.h"
#include "front/tests/menu_window_fixture.h"

namespace vant::test {
namespace {

// The largest patch of the picture filled with one flat colour, in pixels: 8 x 8 blocks whose
// channels vary by at most one level, joined to their neighbours of the same colour. A painted
// scene has grain everywhere; a placeholder box or disc is one colour throughout.
int largest_flat_patch(const QImage& shot, const std::vector<QRect>& skipped) {
    const QImage img = shot.convertToFormat(QImage::Format_RGB32);
    const int bw = img.width() / 8, bh = img.height() / 8;
    std::vector<QRgb> flat(size_t(bw) * bh, 0);
    std::vector<bool> is_flat(size_t(bw) * bh, false);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            const QRect block(bx * 8, by * 8, 8, 8);
            bool skip = false;
            for (const QRect& r : skipped) skip |= r.intersects(block);
            if (skip) continue;
            int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
            for (int y = block.top(); y <= block.bottom(); ++y)
                for (int x = block.left(); x <= block.right(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
                    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
                }
            if (hi[0] - lo[0] <= 1 && hi[1] - lo[1] <= 1 && hi[2] - lo[2] <= 1) {
                is_flat[size_t(by) * bw + bx] = true;
                flat[size_t(by) * bw + bx] = img.pixel(block.center());
            }
        }
    const auto same = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    std::vector<bool> seen(is_flat.size(), false);
    int largest = 0;
    for (size_t start = 0; start < is_flat.size(); ++start) {
        if (!is_flat[start] || seen[start]) continue;
        int blocks = 0;
        std::vector<size_t> todo{start};
        seen[start] = true;
        while (!todo.empty()) {
            const size_t i = todo.back();
            todo.pop_back();
            ++blocks;
            const int bx = int(i % size_t(bw)), by = int(i / size_t(bw));
            const int next[4][2] = {{bx - 1, by}, {bx + 1, by}, {bx, by - 1}, {bx, by + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= bw || n[1] >= bh) continue;
                const size_t j = size_t(n[1]) * bw + size_t(n[0]);
                if (is_flat[j] && !seen[j] && same(flat[j], flat[start])) seen[j] = true, todo.push_back(j);
            }
        }
        largest = std::max(largest, blocks * 64);
    }
    return largest;
}

class MenuPictures : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        use_starter_world(15360, 11520);   // 1024 x 768 pixels
        // Only the world's own pictures: the fixture's one-colour slides would be flat patches.
        for (const char* slide : {"Pictures/Alpha.jpg", "Pictures/Gamma.jpg"}) std::filesystem::remove(folder.root() / slide);
    }
    // The pilot "Demo" logs in; the main window is on the screen.
    void log_in() {
        ASSERT_TRUE(Inicia_Menu());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(entry_form));
        QTest::keyClicks(entry_form->Text1, "Demo");
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_NE(vant_menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vant_menu));
    }
};

TEST_F(MenuPictures, TheMainPageAndTheClubListStandOverAPaintedIsland) {
    ASSERT_NO_FATAL_FAILURE(log_in());
    FVantMenu& m = *vant_menu;
    QApplication::processEvents();

    const QImage main_page = m.grab().toImage();
    keep(main_page, "menu_main_page.png");
    const int page = main_page.width() * main_page.height();
    ASSERT_GT(page, 0);
    EXPECT_LT(largest_flat_patch(main_page, {}), page / 200);
    // The page is a picture, not a backdrop of one tone: its upper half holds the sky's blues and
    // the clouds' whites.
    int blue = 0, white = 0;
    for (int y = 0; y < main_page.height() / 2; y += 4)
        for (int x = 0; x < main_page.width(); x += 4) {
            const QRgb p = main_page.pixel(x, y);
            blue += qBlue(p) > qRed(p) + 40;
            white += qRed(p) > 215 && qGreen(p) > 215 && qBlue(p) > 215;
        }
    const int samples = (main_page.height() / 8) * (main_page.width() / 4);
    EXPECT_GT(blue, samples / 3);
    EXPECT_GT(white, samples / 100);

    QLabel* clubs = nullptr;
    for (size_t i = 1; i < m.CMenu.size(); ++i)
        if (m.CMenu[i]->text() == "Clubs") clubs = m.CMenu[i];
    ASSERT_NE(clubs, nullptr);
    QTest::mouseClick(clubs, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(m.FClubs->isVisible());
    const QImage club_page = m.grab().toImage();
    keep(club_page, "menu_club_page.png");
    // The list and the scenery's map are the page's own controls; around them the picture.
    EXPECT_LT(largest_flat_patch(club_page, {m.FClubs->geometry(), m.Image3->geometry()}), page / 200);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// The title of a club or competition page names it in the page's large type, whole, over the
// sub-menu's column and clear of the page's entries and lists.
void expect_title(FVantMenu& m, const std::string& want) {
    SCOPED_TRACE(want);
    const QLabel* title = m.Label1;
    ASSERT_TRUE(title->isVisible());
    EXPECT_EQ(title->text().toStdString(), want);
    const QRect page = m.rect();
    EXPECT_TRUE(page.contains(title->geometry())) << title->x() << "," << title->y();
    EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
    EXPECT_GT(title->x(), page.width() / 20);
    EXPECT_GT(title->y(), page.height() / 30);
    EXPECT_LT(title->geometry().bottom(), page.height() / 5);
    // Larger than the entries under it, and than the window's ordinary text.
    EXPECT_GT(title->font().pointSizeF(), 1.5 * QApplication::font().pointSizeF());
    for (const std::vector<QLabel*>* entries : {&m.CLClub, &m.CLCompetition})
        for (size_t i = 1; i < entries->size(); ++i) {
            const QLabel* entry = (*entries)[i];
            if (!entry->isVisible()) continue;
            EXPECT_GT(title->font().pointSizeF(), 1.2 * entry->font().pointSizeF());
            EXPECT_FALSE(title->geometry().intersects(entry->geometry())) << entry->text().toStdString();
        }
    for (const QWidget* w : std::initializer_list<const QWidget*>{m.FClubs, m.FCompetitions, m.Image3})
        EXPECT_FALSE(w->isVisible() && title->geometry().intersects(w->geometry()));
}

// The drawn task, its point names included, lies on the window, clear of every row of the task
// text and of the bottom row ("Back", "Go", "[Multiplayer]").
void expect_task_clear(FVantMenu& m) {
    ASSERT_GT(m.Line1.size(), 1u);
    QRect drawing;
    for (size_t i = 1; i < m.Line1.size(); ++i)
        for (const QPoint& p : m.Line1[i]) drawing |= QRect(p, QSize(1, 1));
    for (size_t i = 1; i < m.Label3.size(); ++i)
        if (m.Label3[i] && m.Label3[i]->isVisible()) drawing |= m.Label3[i]->geometry();
    EXPECT_TRUE(m.rect().contains(drawing));
    const QListWidget* text = m.LTaskAux;
    ASSERT_TRUE(text->isVisible());
    ASSERT_GT(text->count(), 0);
    EXPECT_FALSE(drawing.intersects(text->geometry()));
    for (const QLabel* bottom : {m.LBack, m.LGo, m.LMultiplayer})
        EXPECT_FALSE(bottom->isVisible() && drawing.intersects(bottom->geometry())) << bottom->text().toStdString();
}

QLabel* entry_named(const std::vector<QLabel*>& entries, const QString& caption) {
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i]->text() == caption) return entries[i];
    return nullptr;
}


TEST_F(MenuPictures, TheTitleTheSlidesTheWorldAndTheTaskShowWhole) {
    ASSERT_NO_FATAL_FAILURE(log_in());
    FVantMenu& m = *vant_menu;

    // A whole round of the slide show: each slide a picture of the world, none the designer's
    // plain background.
    ASSERT_GT(m.File2.size(), 2u);
    for (size_t i = 0; i <= m.File2.size(); ++i) {
        m.Timer1_Timer();
        EXPECT_NE(m.Label2->text().toLower(), "blanik");
        EXPECT_TRUE(m.Image2->isVisible());
        EXPECT_FALSE(m.Image2->pixmap().isNull()) << m.Label2->text().toStdString();
    }

    QTest::mouseClick(entry_named(m.CMenu, "Clubs"), Qt::LeftButton);
    ASSERT_TRUE(m.FClubs->isVisible());
    ASSERT_TRUE(m.Image3->isVisible());
    EXPECT_FALSE(m.Image3->pixmap().isNull()) << "the list screen's world picture";
    expect_title(m, "Clubs");
    ASSERT_EQ(m.FClubs->count(), 1);
    QTest::mouseClick(m.FClubs->viewport(), Qt::LeftButton, {}, m.FClubs->visualItemRect(m.FClubs->item(0)).center());
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    ASSERT_TRUE(entry_named(m.CLClub, "Fly") && entry_named(m.CLClub, "Fly")->isVisible());
    expect_title(m, "VantiaClub");
    fly_with_first_glider(m, entry_named(m.CLClub, "Fly"));
    ASSERT_TRUE(m.LGo->isVisible());
    expect_task_clear(m);
    keep(m.grab().toImage(), "menu_club_task.png");

    QTest::mouseClick(m.LBack, Qt::LeftButton);
    QTest::mouseClick(m.LBack, Qt::LeftButton);
    QTest::mouseClick(entry_named(m.CMenu, "Competitions"), Qt::LeftButton);
    ASSERT_TRUE(m.FCompetitions->isVisible());
    expect_title(m, "Competitions");
    ASSERT_GE(m.FCompetitions->count(), 1);
    QTest::mouseClick(m.FCompetitions->viewport(), Qt::LeftButton, {},
                      m.FCompetitions->visualItemRect(m.FCompetitions->item(0)).center());
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    expect_title(m, "VantiaCup    Day 1 (2)");
    keep(m.grab().toImage(), "menu_competition_page.png");
    fly_with_first_glider(m, entry_named(m.CLCompetition, "Fly"));
    ASSERT_TRUE(m.LGo->isVisible());
    expect_task_clear(m);
    // The club and the competition each ask for a glider of their own, and say nothing else.
    std::string said;
    for (const std::string& text : messages.texts) said += text + "\n";
    EXPECT_EQ(said, "You must select a plane first\nYou must select a plane first\n");
}

}  // namespace
}  // namespace vant::test
