// The glider designer as a pilot meets it on the generated starter world: log in, open "Planes"
// from the main menu, pick each starter type, read its data sheet, see the glider drawn in the
// preview and turn it by dragging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QLineF>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "front/forms.h"
#include "front/install_menu.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "setup/designer/designer_form.h"
#include "setup/settings/settings_dialog.h"
#include "setup/setup.h"
#include "testing/own_instance.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

// Where the preview differs from its clear colour: the count and the bounding box.
struct Silhouette {
    int pixels = 0;
    QRect box;
};
Silhouette silhouette(const QImage& shot) {
    const QImage img = shot.convertToFormat(QImage::Format_RGB32);
    const QRgb clear = qRgb(0x6D, 0x79, 0x9A);
    Silhouette s;
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(clear)) + std::abs(qGreen(p) - qGreen(clear)) +
                          std::abs(qBlue(p) - qBlue(clear));
            if (d <= 12) continue;
            ++s.pixels;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (s.pixels) s.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return s;
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class DesignerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_menu_globals();
        reset_setup_globals();
        folder.copy_world(VANT_STARTER_WORLD);
        old_clock = clock_source;
        clock_source = &clock;
        random_source = &random;
        testing::use_own_instance();
        install_vantmenu();
        messages.install();
        menu_hooks.open_web_page = [this](const std::string& url) {
            pages.push_back(url);
            return true;
        };
        SinIntro = true;
    }
    void TearDown() override {
        delete glider_designer;
        delete entry_form;
        delete vant_menu;
        QApplication::processEvents();
        set_event_pump_hook(nullptr);
        menu_hooks.open_web_page = nullptr;
        set_message_box_hook(nullptr);
        clock_source = old_clock;   // the next test in this program waits on it
        random_source = nullptr;
        reset_menu_globals();
    }
    // Start-up, the login of "Demo" and a click on "Planes"; the designer is up with its first glider.
    void open_planes() {
        ASSERT_TRUE(Inicia_Menu());
        ASSERT_NE(entry_form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(entry_form));
        QTest::keyClicks(entry_form->Text1, "Demo");
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_NE(vant_menu, nullptr);
        // The starter world assigns no joystick axis, so the login asks for the settings first;
        // the pilot cancels them, as the menu takes no clicks while they are open.
        if (settings_dialog) QTest::mouseClick(settings_dialog->cmdCancel, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(vant_menu->isEnabled());
        messages.texts.clear();
        QLabel* planes = nullptr;
        for (size_t i = 1; i < vant_menu->CMenu.size(); ++i)
            if (vant_menu->CMenu[i]->text() == "Planes") planes = vant_menu->CMenu[i];
        ASSERT_NE(planes, nullptr);
        QTest::mouseClick(planes, Qt::LeftButton);
        ASSERT_NE(glider_designer, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(glider_designer));
        ASSERT_TRUE(QTest::qWaitFor([] { return glider_designer->loaded() && glider_designer->Timer2->isActive(); }, 60000));
    }
    // Picks a type from the open list: the pilot moves to it and presses Return. A choice loads
    // the glider and runs its sweep before the preview runs again.
    void pick(const std::string& name) {
        FGliderDes& d = *glider_designer;
        int index = -1;
        for (int i = 0; i < d.Combo1->count(); ++i)
            if (trimmed(d.Combo1->itemText(i)) == name) index = i;
        ASSERT_GE(index, 0) << name << " is not listed";
        d.Combo1->showPopup();
        QAbstractItemView* list = d.Combo1->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        list->setCurrentIndex(d.Combo1->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return trimmed(d.windowTitle()) == name && d.Timer2->isActive(); }, 60000))
            << "title " << d.windowTitle().toStdString();
        ASSERT_EQ(trimmed(d.Combo1->currentText()), name);
    }
    std::vector<std::string> sheet() const {
        std::vector<std::string> lines;
        for (int i = 0; i < glider_designer->List2->count(); ++i)
            lines.push_back(glider_designer->List2->item(i)->text().toStdString());
        return lines;
    }
    QImage preview() const {
        QApplication::processEvents();
        return glider_designer->P3D->grabFramebuffer();
    }

    testing::TempProgramFolder folder;
    SteadyClock clock;
    Clock* old_clock = nullptr;
    SeededRandom random{3};
    RecordedMessages messages;
    std::vector<std::string> pages;
};

TEST_F(DesignerWindow, PlanesShowsEachStarterTypeWithItsSheetAndADrawnPreviewThatTurns) {
    open_planes();
    FGliderDes& d = *glider_designer;
    EXPECT_FALSE(vant_menu->isEnabled());
    std::vector<std::string> listed;
    for (int i = 0; i < d.Combo1->count(); ++i) listed.push_back(trimmed(d.Combo1->itemText(i)));
    for (const char* name : {"Trainer", "Club15", "Racer15", "Tug", "TugX"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;

    const struct {
        const char* name;
        std::vector<std::string> lines;   // sheet lines that must be there, in this order
        const char* absent;               // a line start that must not be there
    } types[] = {
        {"Trainer",
         {"All-Up Mass   =  560 kg", "Wing Area     =  17.8 m2", "Span          =  17.0 m"},
         "Engine"},
        {"Club15", {"All-Up Mass   =  330 kg", "Wing Area     =  10.5 m2", "Span          =  15.0 m"}, "Engine"},
        {"Racer15",
         {"All-Up Mass   =  500 kg", "Water Ballast =  100 kg", "Span          =  15.0 m"},
         "Engine"},
        {"Tug", {"All-Up Mass   =  900 kg", "Span          =  11.0 m", "Engine        =  180.0 HP", "Motor"},
         "Water Ballast"},
        {"TugX", {"Motor"}, "Water Ballast"},
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.name);
        pick(t.name);
        const std::vector<std::string> lines = sheet();
        size_t from = 0;
        for (const std::string& want : t.lines) {
            const auto at = std::find(lines.begin() + static_cast<long>(from), lines.end(), want);
            EXPECT_NE(at, lines.end()) << "missing or out of order: " << want;
            if (at != lines.end()) from = static_cast<size_t>(at - lines.begin());
        }
        for (const std::string& l : lines) EXPECT_NE(l.rfind(t.absent, 0), 0u) << l;
        EXPECT_GT(lines.size(), t.lines.size() + 2) << "the description follows the sheet";

        // The glider fills the middle of the preview: wider than high, around the centre, and
        // the corners keep the clear colour.
        // A busy machine may take a few timer ticks to draw a newly picked model: look again
        // until the glider shows, or give up after a while.
        QImage shot;
        Silhouette s;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (s = silhouette(shot = preview())).pixels > 0; }, 30000))
            << "the preview drew no glider";
        const QRect view = shot.rect();
        EXPECT_GT(s.pixels, view.width() * view.height() / 50);
        EXPECT_GT(s.box.width(), view.width() / 3);
        EXPECT_TRUE(s.box.contains(view.center())) << s.box.x() << "," << s.box.y() << " " << s.box.width() << "x"
                                                  << s.box.height();
        for (QPoint corner : {QPoint(1, 1), QPoint(view.width() - 2, view.height() - 2)})
            EXPECT_EQ(shot.pixelColor(corner).rgb() & 0xFFFFFF, 0x6D799Au);
    }

    // The polar is drawn in black over a plain background: around its lines and figures the plot
    // area holds no picture of its own.
    {
        const QImage form = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
        form.save(QCoreApplication::applicationDirPath() + "/designer_plot.png");
        std::vector<int> levels;
        for (int y = int(0.12 * form.height()); y < int(0.1 * form.height()) + 140; ++y)
            for (int x = int(0.55 * form.width()); x < int(0.95 * form.width()); ++x) {
                const int l = qGray(form.pixel(x, y));
                if (l >= 140) levels.push_back(l);   // darker: the axes, the curves and their figures
            }
        ASSERT_GT(levels.size(), 1000u);
        std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2), levels.end());
        const int median = levels[levels.size() / 2];
        const long near = std::count_if(levels.begin(), levels.end(), [&](int l) { return std::abs(l - median) <= 12; });
        EXPECT_GT(double(near) / double(levels.size()), 0.95);
    }

    // The result labels stand between the speed axis and the table, and the two label columns
    // do not run into each other.
    for (QLabel* l : {d.LMinSpeed, d.LVymin, d.LCoef, d.LMDS, d.LVmin, d.LVmx}) {
        EXPECT_FALSE(l->text().isEmpty());
        EXPECT_GT(l->y(), int(0.1 * d.height())) << l->text().toStdString();
        EXPECT_LT(l->y() + l->fontMetrics().height(), d.List1->y()) << l->text().toStdString();
    }
    for (auto [left, right] : {std::pair{d.LVymin, d.LVmin}, std::pair{d.LCoef, d.LVmx}})
        EXPECT_LE(left->x() + left->fontMetrics().horizontalAdvance(left->text()), right->x())
            << left->text().toStdString() << " | " << right->text().toStdString();

    // A drag across the preview turns the view: the camera moves by 2 radians per preview height
    // and the picture changes with it.
    const QImage before = preview();
    const float azimuth = d.AzimutCamara, elevation = d.ElevacionCamara;
    const int h = d.P3D->height();
    mouse(d.P3D, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    mouse(d.P3D, QEvent::MouseMove, QPoint(50 + h / 4, 50), Qt::LeftButton);
    mouse(d.P3D, QEvent::MouseMove, QPoint(50 + h / 4, 50 + h / 8), Qt::LeftButton);
    mouse(d.P3D, QEvent::MouseButtonRelease, QPoint(50 + h / 4, 50 + h / 8), Qt::NoButton);
    EXPECT_NEAR(d.AzimutCamara - azimuth, 0.5f, 0.02f);
    EXPECT_NEAR(d.ElevacionCamara - elevation, 0.25f, 0.02f);
    const QImage after = preview();
    int changed = 0;
    for (int y = 0; y < after.height(); y += 2)
        for (int x = 0; x < after.width(); x += 2) changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, after.width() * after.height() / 4 / 50);
    EXPECT_GT(silhouette(after).pixels, after.width() * after.height() / 50);
    // After the release a move turns nothing.
    mouse(d.P3D, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton);
    EXPECT_NEAR(d.AzimutCamara - azimuth, 0.5f, 0.02f);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();

    // Settings applied with the designer open make its device again, over the whole screen and
    // back in a window: the glider is loaded anew on each new device and drawn as before.
    for (const bool full_screen : {true, false}) {
        SCOPED_TRACE(full_screen ? "full screen" : "window");
        ASSERT_EQ(D3DWindow, d.P3D);
        ASSERT_TRUE(full_screen ? D3DInit_ResetFullscreen(0, 0, 2) : D3DInit_ResetWindowed(0, 2));
        EXPECT_EQ(d.isFullScreen(), full_screen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.loaded(); }, 10000));
        EXPECT_NE(D3DDevice.get(), nullptr);
        EXPECT_GT(silhouette(preview()).pixels, after.width() * after.height() / 50);
    }
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();

    // Closing gives the main menu back.
    d.close();
    QApplication::processEvents();
    EXPECT_TRUE(vant_menu->isEnabled());
}

// A glider picked while the run without ballast goes on is loaded when the run ends; the polar
// stands on a plain ground, its curves within the axes.
TEST_F(DesignerWindow, APickDuringTheBallastRunIsLoadedAfterIt) {
    // A busy picture behind the form: coloured stripes.
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb((x * 7) % 256, 90, (y * 11) % 256));
    folder.write("Pictures/blanik.jpg", "");
    ASSERT_TRUE(picture.save(QString::fromStdString((folder.root() / "Pictures" / "blanik.jpg").string()), "JPG"));
    // Without its measured polar the ballast glider is swept, and may be swept again without ballast.
    std::filesystem::remove(folder.root() / "Aircrafts" / "Polars" / "Racer15.pla");
    open_planes();
    pick("Racer15");
    FGliderDes& d = *glider_designer;
    ASSERT_TRUE(d.Check1->isVisible() && d.Check1->isEnabled());
    int club = -1;
    for (int i = 0; i < d.Combo1->count(); ++i)
        if (trimmed(d.Combo1->itemText(i)) == "Club15") club = i;
    ASSERT_GE(club, 0);
    // The pick comes as the run yields to the window.
    bool picked = false;
    QTimer::singleShot(0, &d, [&] {
        picked = !PolarEnCurso.empty();
        d.Combo1->setCurrentIndex(club);
        emit d.Combo1->activated(club);
    });
    d.Check1->click();
    EXPECT_TRUE(picked) << "the run was over before the pick";
    ASSERT_TRUE(QTest::qWaitFor([&] { return trimmed(d.windowTitle()) == "Club15" && d.Timer2->isActive(); }, 60000))
        << "title " << d.windowTitle().toStdString();
    const std::vector<std::string> lines = sheet();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "All-Up Mass   =  330 kg"), lines.end());

    const QImage form = d.grab().toImage();
    const QRect plot = d.polar_plot_rect().adjusted(3, 3, -3, -3);
    int other = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x) {
            if (d.childAt(x, y)) continue;   // the labels over the plot
            const QColor c = form.pixelColor(x, y);
            const bool ground = c.red() > 245 && c.green() > 245 && c.blue() > 245;
            const bool ink = c.red() == c.green() && c.green() == c.blue();
            other += !ground && !ink;
        }
    EXPECT_EQ(other, 0);
}

// Esc closes the designer, as it closes every other window the menu opens, and the menu is
// given back.
TEST_F(DesignerWindow, EscClosesTheDesigner) {
    open_planes();
    EXPECT_FALSE(vant_menu->isEnabled());
    QTest::keyClick(glider_designer, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return glider_designer == nullptr; }, 10000));
    EXPECT_TRUE(vant_menu->isEnabled());
}

// The plot of each starter glider tells what it shows: the tick labels beside the axes and never
// on them, each curve from the stalling speed the form states to the end of the polar and wholly
// inside the frame, and each line named where it is drawn. The description under the data sheet
// is read whole, without a sideways scroll.
TEST_F(DesignerWindow, ThePolarPlotAndTheDescriptionReadWhole) {
    open_planes();
    FGliderDes& d = *glider_designer;
    for (const char* name : {"Trainer", "Club15", "Racer15"}) {
        SCOPED_TRACE(name);
        pick(name);
        QApplication::processEvents();
        const QImage form = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
        form.save(QCoreApplication::applicationDirPath() + "/designer_plot_" + name + ".png");
        const PolarPlot plot = d.polar_plot();
        const auto inked = [&](const QRect& r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) n += qGray(form.pixel(x, y)) < 110;
            return n;
        };
        // The axes: the sink axis down the frame's left edge, the speed axis along its top.
        const QRect sink_axis(plot.frame.left(), int(0.095 * d.height()), 1, plot.frame.bottom() - int(0.095 * d.height()));
        const QRect speed_axis(plot.frame.left(), plot.frame.top(), plot.frame.width(), 1);
        ASSERT_GE(plot.tick_labels.size(), 8u);
        for (const PolarPlot::Text& t : plot.tick_labels) {
            EXPECT_FALSE(t.rect.adjusted(-1, -1, 1, 1).intersects(sink_axis)) << t.text.toStdString();
            EXPECT_FALSE(t.rect.adjusted(-1, -1, 1, 1).intersects(speed_axis)) << t.text.toStdString();
            EXPECT_GT(inked(t.rect), 3) << t.text.toStdString() << " is drawn where the plot says";
        }
        const std::string stall_text = d.LMinSpeed->text().toStdString();
        ASSERT_EQ(stall_text.rfind("Stalling Speed = ", 0), 0u) << stall_text;
        const double stall_kmh = std::atof(stall_text.c_str() + 17);
        int curves = 0;
        for (const PolarStroke& s : polar_view.strokes) {
            if (s.kind != StrokeKind::Polar) continue;
            ++curves;
            ASSERT_FALSE(s.points.empty());
            EXPECT_GE(s.points.front().first * 3.6 + 0.5, stall_kmh) << "the curve starts below the stall";
            for (const auto& [v, w] : s.points) {
                const QPointF at = plot.at(v, w);
                EXPECT_TRUE(QRectF(plot.frame).contains(at)) << v * 3.6 << " km/h, " << w << " m/s at " << at.x() << ","
                                                             << at.y();
            }
        }
        EXPECT_GE(curves, 1);
        ASSERT_EQ(plot.line_names.size(), polar_view.strokes.size()) << "a name for each line";
        // Where each line runs inside the frame, sampled every half pixel.
        const auto runs_through = [&](const QRect& r) {
            for (const PolarStroke& s : polar_view.strokes)
                for (size_t i = 1; i < s.points.size(); ++i) {
                    const QPointF a = plot.at(s.points[i - 1].first, s.points[i - 1].second);
                    const QPointF b = plot.at(s.points[i].first, s.points[i].second);
                    const int n = 2 * std::max(1, int(QLineF(a, b).length()));
                    for (int k = 0; k <= n; ++k) {
                        const QPointF p = a + (b - a) * (double(k) / n);
                        if (plot.lines_clip.contains(p.toPoint()) && QRectF(r).contains(p)) return true;
                    }
                }
            return false;
        };
        for (const PolarPlot::Text& t : plot.line_names) {
            EXPECT_TRUE(plot.lines_clip.contains(t.rect)) << t.text.toStdString();
            EXPECT_GT(inked(t.rect), 5) << t.text.toStdString();
            EXPECT_FALSE(runs_through(t.rect)) << "a line runs through the name " << t.text.toStdString();
            for (const PolarPlot::Text& other : plot.line_names)
                if (&other != &t) {
                    EXPECT_FALSE(t.rect.intersects(other.rect)) << t.text.toStdString();
                }
        }
        // The figures of the polar are read whole beside one another, off the plot and its tick
        // labels, and clear of the table and the sheet.
        const std::vector<QWidget*> figures{d.LMinSpeed, d.LVymin, d.LCoef, d.LMDS, d.LVmin, d.LVmx, d.Check1};
        for (QWidget* f : figures) {
            if (!f->isVisible()) continue;
            const std::string text = f->property("text").toString().toStdString();
            EXPECT_GE(f->width(), f->sizeHint().width()) << text;
            EXPECT_FALSE(f->geometry().intersects(plot.ground)) << text << " stands on the plot";
            EXPECT_TRUE(d.rect().contains(f->geometry())) << text;
            for (QWidget* list : {static_cast<QWidget*>(d.List1), static_cast<QWidget*>(d.List2)})
                EXPECT_FALSE(f->geometry().intersects(list->geometry())) << text;
            for (QWidget* other : figures) {
                if (other == f || !other->isVisible()) continue;
                EXPECT_FALSE(f->geometry().intersects(other->geometry()))
                    << text << " / " << other->property("text").toString().toStdString();
            }
        }
        // Every line of the sheet and its description fits the list's width.
        const QFontMetrics metrics(d.List2->font());
        std::string text;
        for (int i = 0; i < d.List2->count(); ++i) {
            const QString line = d.List2->item(i)->text();
            EXPECT_LE(metrics.horizontalAdvance(line), d.List2->viewport()->width() - 4) << line.toStdString();
            text += line.toStdString() + " ";
        }
        EXPECT_EQ(d.List2->horizontalScrollBar()->maximum(), 0);
        std::string description = folder.read(std::string("Aircrafts/Description/") + name + ".txt");
        std::replace(description.begin(), description.end(), '\r', ' ');
        std::replace(description.begin(), description.end(), '\n', ' ');
        std::string words, all;
        for (std::istringstream in(description); in >> words;) all += words + " ";
        std::string shown;
        for (std::istringstream in(text); in >> words;) shown += words + " ";
        EXPECT_NE(shown.find(all), std::string::npos) << "the description is shown whole: " << all;
    }
}

}  // namespace
}  // namespace vant

