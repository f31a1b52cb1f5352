// Each entry of a club's or a competition's page shows its own page alone: after any entry, or
// "[Multiplayer]", and Esc on a window it opened, the next entry leaves nothing of the one before
// under or over what it shows. Driven through the real widgets of the installed program.
#include <QMenu>
#include <QPointer>
#include <QVideoWidget>

#include "front/tests/front_fixture.h"

namespace vant::test {
namespace {

// What a page shows, by page: widgets of one page may lie over each other (the roster's pop-up
// lists over the roster, the point names over the plan), widgets of two pages never.
struct Shown {
    std::string page, name;
    QRect where;
};

std::vector<Shown> shown_parts(FVantMenu& m) {
    std::vector<Shown> parts;
    auto add = [&](const char* page, const std::string& name, QWidget* w) {
        if (w && w->isVisible()) parts.push_back({page, name, w->geometry()});
    };
    for (const std::vector<QLabel*>* entries : {&m.CLClub, &m.CLCompetition})
        for (size_t i = 1; i < entries->size(); ++i) add("entries", (*entries)[i]->text().toStdString(), (*entries)[i]);
    for (QLabel* l : {m.LBack, m.LGo, m.LMultiplayer}) add("bottom row", l->text().toStdString(), l);
    add("title", "title", m.Label1);
    add("book", "book", m.LBook);
    add("roster", "roster", m.List1);
    add("roster", "roster hint", m.Label5);
    add("roster", "glider types", m.List2);
    add("roster", "airfields", m.List3);
    add("roster", "colours", m.ColorPalette1);
    add("description", "description", m.LDescription);
    add("movie", "movie", m.movie_view);
    add("task", "task text", m.LTaskAux);
    for (size_t i = 1; i < m.Label3.size(); ++i)
        if (m.Label3[i]) add("task", "point " + m.Label3[i]->text().toStdString(), m.Label3[i]);
    if (!m.task_plan().isEmpty() && (m.LTaskAux->isVisible() || m.LGo->isVisible()))
        parts.push_back({"task", "task plan", m.task_plan()});
    return parts;
}

class PagePairs : public MenuProgram {
protected:
    // The sub-menu of the branch, as after opening it: from the main menu, or back from a page.
    void to_sub_menu(const std::string& branch, const std::string& name) {
        FVantMenu& m = *vant_menu;
        const std::vector<QLabel*>& entries = branch == "Clubs" ? m.CLClub : m.CLCompetition;
        for (int i = 0; i < 4 && !entry(entries, "Pilots")->isVisible(); ++i) {
            if (entry(m.CMenu, "Clubs")->isVisible()) {
                ASSERT_NO_FATAL_FAILURE(open(branch, name));
                MiPiloto = 2;
            } else {
                click(m.LBack);
            }
        }
        ASSERT_TRUE(entry(entries, "Pilots")->isVisible());
    }
    // The windows an entry opened over the main window are closed with Esc, as the pilot would.
    void escape_from_opened_windows() {
        // A closing window takes its own pop-ups with it: each is held by a guarded pointer.
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != vant_menu && w->isVisible()) opened.emplace_back(w);
        for (const QPointer<QWidget>& window : opened) {
            if (!window || !window->isVisible()) continue;
            const std::string title = window->windowTitle().toStdString();
            QTest::keyClick(window, Qt::Key_Escape);
            QApplication::processEvents();
            if (window && window->isVisible() && window->focusWidget()) {
                QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
                QApplication::processEvents();
            }
            ASSERT_FALSE(window && window->isVisible()) << "Esc left \"" << title << "\" open";
        }
    }
    // An entry of the sub-menu, "[Multiplayer]", or the roster's "Change type" (the roster with its
    // list of glider types); an entry the page does not show is not there to be clicked.
    void use(const std::string& action, const std::vector<QLabel*>& entries) {
        FVantMenu& m = *vant_menu;
        if (action == "[Multiplayer]") {
            if (m.LMultiplayer->isVisible()) click(m.LMultiplayer);
        } else if (action == "Change type") {
            if (!entry(entries, "Pilots")->isVisible()) return;
            click(entry(entries, "Pilots"));
            ASSERT_TRUE(m.List1->isVisible() && m.List1->count() > 0);
            // The roster's own right-click handler at the first row: the handler of the list's
            // press takes the place from the screen's pointer, which tests beside this one move.
            const QRect row = m.List1->visualItemRect(m.List1->item(0));
            m.List1->setCurrentRow(0);
            m.Marca_Roster(Qt::RightButton, row.center().x(), row.center().y());
            QApplication::processEvents();
            for (QAction* a : m.MChangeList->actions())
                if (a->text() == "Change type") a->trigger();
            m.MChangeList->hide();
            QApplication::processEvents();
            ASSERT_TRUE(m.List2->isVisible()) << "the list of glider types";
        } else if (QLabel* e = entry(entries, action); e && e->isVisible()) {
            click(e);
        }
        ASSERT_NO_FATAL_FAILURE(escape_from_opened_windows());
    }
    void expect_pages_apart(const std::string& when) {
        const std::vector<Shown> parts = shown_parts(*vant_menu);
        for (size_t a = 0; a < parts.size(); ++a)
            for (size_t b = a + 1; b < parts.size(); ++b)
                EXPECT_FALSE(parts[a].page != parts[b].page && parts[a].where.intersects(parts[b].where))
                    << when << ": the " << parts[a].page << " (" << parts[a].name << ") lies on the " << parts[b].page
                    << " (" << parts[b].name << ")";
    }
    // Every entry followed by every entry, each pair from the sub-menu as it opens.
    void walk_pairs(const std::string& branch, const std::string& name) {
        start_and_log_in();
        FVantMenu& m = *vant_menu;
        const std::vector<QLabel*>& entries = branch == "Clubs" ? m.CLClub : m.CLCompetition;
        std::vector<std::string> actions = {"[Multiplayer]", "Change type"};
        for (size_t i = 1; i < entries.size(); ++i) actions.push_back(entries[i]->text().toStdString());
        for (const std::string& first : actions)
            for (const std::string& then : actions) {
                const std::string when = first + " then " + then;
                SCOPED_TRACE(when);
                ASSERT_NO_FATAL_FAILURE(to_sub_menu(branch, name));
                ASSERT_NO_FATAL_FAILURE(use(first, entries));
                ASSERT_NO_FATAL_FAILURE(use(then, entries));
                expect_pages_apart(when);
            }
    }
};

TEST_F(PagePairs, AClubsEntriesEachShowTheirPageAlone) {
    place_stand_in_simulator();
    walk_pairs("Clubs", "VantiaClub");
}

TEST_F(PagePairs, ACompetitionsEntriesEachShowTheirPageAlone) {
    place_stand_in_simulator();
    walk_pairs("Competitions", "VantiaCup");
}

}  // namespace
}  // namespace vant::test
