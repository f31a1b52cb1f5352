// The menu's pages on the generated starter world, as a pilot sees them after the login: the main
// page and the club list stand over a painted picture of the island, with no flat placeholder
// shapes behind their entries. The grabs are kept beside the test binary for a person to look at.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <vector>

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

void keep(const QImage& shot, const char* name) {
    shot.save(QCoreApplication::applicationDirPath() + "/" + name);
}

class MenuPictures : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        use_starter_world(15360, 11520);   // 1024 x 768 pixels
        // Only the world's own pictures: the fixture's one-colour slides would be flat patches.
        for (const char* slide : {"Pictures/Alpha.jpg", "Pictures/Gamma.jpg"}) std::filesystem::remove(folder.root() / slide);
    }
};

TEST_F(MenuPictures, TheMainPageAndTheClubListStandOverAPaintedIsland) {
    ASSERT_TRUE(Inicia_Menu());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry_form));
    QTest::keyClicks(entry_form->Text1, "Demo");
    QTest::keyClick(entry_form->Text1, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(vant_menu, nullptr);
    FVantMenu& m = *vant_menu;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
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

}  // namespace
}  // namespace vant::test
