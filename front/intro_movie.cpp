// The intro: the title movie, then the start movie, then the menu. Only the files' existence is
// checked; a missing movie is skipped without a word.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QUrl>
#include <QVideoWidget>

#include "front/forms.h"
#include "front/install_menu.h"
#include "menu/menu.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

namespace {

std::string first_existing(std::initializer_list<const char*> backslash_paths) {
    for (const char* p : backslash_paths) {
        const std::string path = program_path(p);
        if (Existe_Fichero(path)) return path;
    }
    return {};
}

}  // namespace

Movie::Movie() {
    Label1 = new QLabel("Minden - Nevada  . . . . . ", this);
    Label1->hide();
    resize(800, 600);
}

// The player is made only when there is something to play.
void Movie::make_player() {
    if (MediaPlayer1) return;
    MediaPlayer1 = new QMediaPlayer(this);
    video_ = new QVideoWidget(this);
    video_->installEventFilter(this);
    MediaPlayer1->setVideoOutput(video_);
    connect(MediaPlayer1, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) Fin_Intro();
    });
    resizeEvent(nullptr);
}

void Movie::Form_Load() {
    Lee_Ini();
    if (SinIntro) {
        unload();
        return;
    }
    const std::string title = first_existing({"\\Movies\\Title.avi", "\\Movies\\Title.mpg"});
    if (title.empty()) {
        Fin_Intro();
        return;
    }
    make_player();
    MediaPlayer1->setSource(QUrl::fromLocalFile(qt_path(title)));
    show();
    MediaPlayer1->play();
}

void Movie::Fin_Intro() {
    if (unloaded_) return;
    if (start_movie_) {
        unload();
        return;
    }
    start_movie_ = true;
    const std::string start = first_existing({"\\Movies\\Start.avi", "\\Movies\\Start.mpg", "\\Movies\\Start.wmv"});
    if (start.empty()) {
        unload();
        return;
    }
    make_player();
    MediaPlayer1->setSource(QUrl::fromLocalFile(qt_path(start)));
    show();
    Label1->show();
    MediaPlayer1->play();
}

void Movie::skip() {
    if (unloaded_) return;
    if (MediaPlayer1) MediaPlayer1->stop();
    Espera(100);
    unload();
}

void Movie::mousePressEvent(QMouseEvent*) { skip(); }
void Movie::keyPressEvent(QKeyEvent*) { skip(); }

bool Movie::eventFilter(QObject* watched, QEvent* event) {
    if (watched == video_ && event->type() == QEvent::MouseButtonPress) {
        skip();
        return true;
    }
    return false;
}

void Movie::resizeEvent(QResizeEvent*) {
    if (video_) video_->setGeometry(int(0.3 * width()), int(0.3 * height()), int(0.4 * width()), int(0.4 * height()));
    Label1->move(int(0.3 * width()), int(0.9 * height()));
}

void Movie::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (MediaPlayer1) MediaPlayer1->stop();
    hide();
    deleteLater();
    // The menu comes up exactly once, however the intro ended; not at all when the program was
    // ended meanwhile (a log-out while the intro's first message was open).
    if (menu_program_ending()) return;
    if (!Inicia_Menu()) QCoreApplication::exit(1);
}

}  // namespace vant
