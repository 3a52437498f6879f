// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/RovanaDlg.h"

#include "app/playlist/view/PlayListCtrl.h"
#include "app/skin/Skin.h"
#include "app/window/MainWindowLayout.h"
#include "app/window/NowPlaying.h"
#include "app/window/ProgramIcon.h"
#include "app/window/TipSlider.h"
#include "controls/SkinButton.h"
#include "map/MapPage.h"
#include "map/MapZoomControls.h"
#include "map/WebBrowser2.h"
#include "media/SoundAbsence.h"
#include "res/BitmapResources.h"
#include "res/ControlIds.h"
#include "res/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

using namespace ControlId;

CRovanaDlg::CRovanaDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_hIcon(WindowIcon()) {
    setAcceptDrops(true);
    setWindowTitle(QString()); // the player's caption stays empty
}

CRovanaDlg::~CRovanaDlg() {
    qApp->removeEventFilter(this);
    m_timers.clear();
    // The window goes before its members, as a dialog's window is destroyed before the
    // object.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        delete child;
}

int CRovanaDlg::DoModal() {
    if (!m_bInitialised)
        show();
    return exec();
}

void CRovanaDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
        if (!m_startupMovies.empty())
            QMetaObject::invokeMethod(this, &CRovanaDlg::PlayStartupMovies, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
}

void CRovanaDlg::DoDataExchange() {
    auto item = [this](int id) { return GetDlgItem(id); };
    m_comboMapType = qobject_cast<QComboBox*>(item(kMapTypeCombo));
    m_staticDebug = qobject_cast<QLabel*>(item(kDebugText));
    m_spinZoom = qobject_cast<QSpinBox*>(item(kZoomSpin));
    m_staticZoom = qobject_cast<QLabel*>(item(kZoomLabel));
    m_sliderZoom = qobject_cast<CTipSlider*>(item(kZoomSlider));
    m_sliderProgress = qobject_cast<CTipSlider*>(item(kProgressSlider));
    m_groupBox = qobject_cast<QGroupBox*>(item(kGroupBox));
    for (int id = kDigitReadoutUnits; id >= kAngle1Readout; --id)
        m_readouts[id] = qobject_cast<QLabel*>(item(id));
    m_meter.Bind(item(kMeter));
    m_btnLoadRecordDb = qobject_cast<CSkinButton*>(item(kLoadRecordDbButton));
    m_listFiles = qobject_cast<CPlayListCtrl*>(item(kPlayList));
    for (int id :
         {kSpareButton, kCameraNameButton, kFileSaveButton, kPrintImageButton, kSnapshotButton, kMuteButton})
        m_buttons[id] = qobject_cast<CSkinButton*>(item(id));
    m_sliderVolume = qobject_cast<CTipSlider*>(item(kVolumeSlider));
    for (int id : {kBackwardPlayButton, kPlayButton, kPauseButton, kNextItemButton, kFastForwardButton,
                   kFastBackwardButton, kPreviousItemButton, kOpenFileButton, kStopButton})
        m_buttons[id] = qobject_cast<CSkinButton*>(item(id));
    m_buttons[kLoadRecordDbButton] = m_btnLoadRecordDb;
    m_browser = qobject_cast<CWebBrowser2*>(item(kBrowser));
}

bool CRovanaDlg::OnInitDialog() {
    // The controls of the template, bound to their members.
    m_controls = CreateDialogControls(MainDialogTemplate(), this, {{kBrowser, m_parts.browser}});
    DoDataExchange();
    ConnectControls();

    // At the screen's top-left corner, 1024 x 700, above other windows.
    setFixedSize(kWidth, kHeight);
    move(0, 0);
    raise();

    // The video area.
    m_rcVideo = QRect(QPoint(40, 120), QPoint(620 - 1, 480 - 1));

    // The skin's dialog scheme, and the meter.
    SkinDressWindow(this, "Dialog");
    SkinAttachMeter(m_meter.Control());

    // The start page, with no script dialog or error page ever shown.
    m_browser->SetSilent(true);
    m_browser->Navigate(GetStartPagePath());

    // The playlist's view.
    SetUpList();

    // The sliders and the hidden zoom controls.
    SetUpSliders();

    // Button images, and the camera's name on the hidden button.
    SetUpButtons();

    // The transport row near the bottom edge, and the play time beside the progress slider.
    MoveControls();
    const PixelRect time = PlayTimeRect();
    m_labelPlayTime = new QLabel(this);
    m_labelPlayTime->setObjectName(QStringLiteral("playTime"));
    m_labelPlayTime->setGeometry(time.x, time.y, time.w, time.h);
    m_labelPlayTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelPlayTime->show();

    // Tooltips.
    for (const ButtonTip& tip : ButtonTips())
        if (CSkinButton* button = m_buttons[tip.id])
            button->SetTooltipText(QString::fromUtf8(tip.text), true);

    // The readouts' large digits.
    SetUpReadouts();

    // The map type.
    m_comboMapType->addItems({"Normal Map", "Satellite Map", "Hybrid Map", "Physical Map"});
    m_comboMapType->setCurrentIndex(0);

    // The window's icon.
    setWindowIcon(m_hIcon);

    qApp->installEventFilter(this);
    return true;
}

void CRovanaDlg::SetUpList() {
    // A style sheet of its own: the skin's sheet on the window would win over a palette.
    m_listFiles->setStyleSheet(m_listFiles->styleSheet() +
                               QStringLiteral(" QTreeView { background-color: rgb(48, 48, 48); }"));
    m_listFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    m_parts.playList->Attach(m_listFiles->Mirror());
}

void CRovanaDlg::SetUpSliders() {
    m_sliderProgress->setRange(0, 1000);
    m_sliderProgress->setTickInterval(100);
    m_sliderProgress->setTickPosition(QSlider::NoTicks);
    m_sliderProgress->setSingleStep(1);
    m_sliderProgress->setPageStep(5);
    m_sliderProgress->setTickInterval(12);

    m_sliderZoom->setRange(ZoomControl::kMin, ZoomControl::kMax);
    {
        const QSignalBlocker quiet(m_spinZoom); // setting it up is not the user stepping it
        m_spinZoom->setRange(ZoomControl::kMin, ZoomControl::kMax);
        m_spinZoom->setValue(ZoomControl::kSpinStart);
    }
    m_staticZoom->setText(QString::number(ZoomControl::kSpinStart));

    m_sliderProgress->SetTipText("0");
    m_sliderZoom->SetTipText("0");
    m_sliderZoom->setValue(ZoomControl::kSliderStart);
}

void CRovanaDlg::SetUpButtons() {
    for (const ButtonImages& images : ButtonImageTable())
        if (CSkinButton* button = m_buttons[images.id])
            button->SetBitmaps(images.normal, images.hover, images.disabled, images.pressed);
    m_buttons[kCameraNameButton]->setText("Orvisto");
    ShowMuteState(ProgramMuteState().m_bMuted);
}

void CRovanaDlg::ShowMuteState(bool muted) {
    CSkinButton* mute = m_buttons[kMuteButton];
    if (!mute || m_nMuteShown == int(muted))
        return;
    m_nMuteShown = int(muted);
    // Muted: the crossed speaker of the button's own images; otherwise the speaker with sound.
    ButtonImages images = SoundOnMuteImages();
    for (const ButtonImages& own : ButtonImageTable())
        if (own.id == kMuteButton && muted)
            images = own;
    mute->SetBitmaps(images.normal, images.hover, images.disabled, images.pressed);
    mute->update();
}

void CRovanaDlg::ShowSoundAbsence() {
    CSkinButton* mute = m_buttons[kMuteButton];
    std::string reason = NoSoundReason();
    if (!mute || reason == m_noSoundShown)
        return;
    // A movie that plays without sound is not taken for a muted one: the button says why.
    QString tip = QStringLiteral("Mute");
    if (!reason.empty())
        tip += QStringLiteral(" (no sound: %1)").arg(QString::fromStdString(reason));
    mute->SetTooltipText(tip, true);
    m_noSoundShown = std::move(reason);
}

void CRovanaDlg::ShowPlayerState() {
    if (!m_bInitialised || !m_labelPlayTime)
        return;
    ShowMuteState(ProgramMuteState().m_bMuted);
    ShowSoundAbsence();
    const bool open = m_parts.movieOpen && m_parts.movieOpen();
    // The playing item names the movie; after the list's last movie ended no item is
    // current, but that movie stays open at its end and keeps its name.
    const char* current = open && m_parts.playList ? m_parts.playList->GetCurrentPath() : nullptr;
    if (!open)
        m_openMovie.clear();
    else if (current)
        m_openMovie = current;
    // Without a movie the caption stays empty: the desktop shows the program's name.
    const QString title = m_openMovie.empty() ? QString() : MovieWindowTitle(m_openMovie);
    if (windowTitle() != title)
        setWindowTitle(title);
    const QString time =
        open ? PlayTimeText(m_sliderProgress->value(), m_sliderProgress->maximum()) : QString();
    if (m_labelPlayTime->text() != time)
        m_labelPlayTime->setText(time);
}

void CRovanaDlg::MoveControls() {
    for (const MovedControl& moved : MovedControls()) {
        if (QWidget* control = GetDlgItem(moved.id))
            control->setGeometry(moved.rect.x, moved.rect.y, moved.rect.w, moved.rect.h);
        if (moved.id == kVolumeSlider) {
            m_sliderVolume->setRange(0, 100);
            m_sliderVolume->setValue(100);
        }
    }
    for (const MovedControl& mended : MendedControls())
        if (QWidget* control = GetDlgItem(mended.id))
            control->setGeometry(mended.rect.x, mended.rect.y, mended.rect.w, mended.rect.h);
}

void CRovanaDlg::SetUpReadouts() {
    QFont font = m_readouts[kDigitReadoutUnits]->font();
    font.setPixelSize(30);
    for (int id : {kAngle1Readout, kAngle2Readout})
        m_readouts[id]->setFont(font);
    for (int place = 0; place < 6; ++place)
        m_readouts[DigitReadout(place)]->setFont(font);
    m_controlPorts.ShowAngle(1, "0\u00B0");
    m_controlPorts.ShowAngle(2, "0\u00B0");
    for (int place = 0; place < kReadoutDigits; ++place)
        m_controlPorts.ShowDigit(place, 0);
}

void CRovanaDlg::PlayStartupMovies() {
    m_parts.playListCommands->OpenStartupMovies(m_startupMovies);
    m_startupMovies.clear();
    ShowPlayerState();
}

// ---- the ports ----

void CRovanaDlg::SetTimer(int id, int milliseconds) {
    m_timers[id].start(milliseconds, this);
}

void CRovanaDlg::KillTimer(int id) {
    auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second.stop();
}

bool CRovanaDlg::IsTimerRunning(int id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second.isActive();
}

void CRovanaDlg::EndDialog(int result) {
    done(result);
}
