#include "RovanaDlg.h"

#include "BitmapResources.h"
#include "app/window/MessageBoxReporter.h"
#include "media/gst/GstBackend.h"
#include "DlgPlaybackEngine.h"
#include "MainWindowLayout.h"
#include "MapPage.h"
#include "MapZoomControls.h"
#include "Menus.h"
#include "PlayListCtrl.h"
#include "ProgramIcon.h"
#include "Skin.h"
#include "SkinButton.h"
#include "TipSlider.h"
#include "TrackPosition.h"
#include "WebBrowser2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

CRovanaDlg::CRovanaDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_player(CreateGstMoviePlayer(std::make_shared<MessageBoxReporter>())), m_hIcon(WindowIcon()) {
    setAcceptDrops(true);
    setWindowTitle(QString()); // the player's caption stays empty
}

CRovanaDlg::~CRovanaDlg() {
    qApp->removeEventFilter(this);
    m_timers.clear();
    // The window goes before its members, as a dialog's window is destroyed before the
    // object: the playlist then frees its items without touching a list view.
    m_playback.reset();
    m_trackPosition.reset();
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
    m_comboMapType = qobject_cast<QComboBox*>(item(1060));
    m_staticDebug = qobject_cast<QLabel*>(item(1054));
    m_spinZoom = qobject_cast<QSpinBox*>(item(ZoomControl::kSpin));
    m_staticZoom = qobject_cast<QLabel*>(item(ZoomControl::kLabel));
    m_sliderZoom = qobject_cast<CTipSlider*>(item(ZoomControl::kSlider));
    m_sliderProgress = qobject_cast<CTipSlider*>(item(PlaybackControlId::kProgressSlider));
    m_groupBox = qobject_cast<QGroupBox*>(item(1038));
    for (int id = 1037; id >= 1030; --id)
        m_readouts[id] = qobject_cast<QLabel*>(item(id));
    m_meter.Bind(item(1026));
    m_btnLoadRecordDb = qobject_cast<CSkinButton*>(item(1009));
    m_listFiles = qobject_cast<CPlayListCtrl*>(item(1025));
    for (int id : {1021, 1020, 1018, 1016, 1017, 1015})
        m_buttons[id] = qobject_cast<CSkinButton*>(item(id));
    m_sliderVolume = qobject_cast<CTipSlider*>(item(PlaybackControlId::kVolumeSlider));
    for (int id : {1010, 1002, 1011, 1014, 1013, 1008, 1007, 1001, 1056})
        m_buttons[id] = qobject_cast<CSkinButton*>(item(id));
    m_buttons[1009] = m_btnLoadRecordDb;
    m_browser = qobject_cast<CWebBrowser2*>(item(1003));
}

bool CRovanaDlg::OnInitDialog() {
    // 1. The controls of the template, bound to their members.
    m_controls = CreateDialogControls(MainDialogTemplate(), this);
    DoDataExchange();
    ConnectControls();

    // 2. At the screen's top-left corner, 1024 x 700, above other windows.
    setFixedSize(kWidth, kHeight);
    move(0, 0);
    raise();

    // 3. The video area.
    m_rcVideo = QRect(QPoint(40, 120), QPoint(620 - 1, 480 - 1));

    // 4. The playlist rows' state images: those the list view draws (none for idle, play
    // and pause).
    m_imageList = m_listFiles->rows()->stateIcons();

    // 5. The skin's dialog scheme, and the meter.
    SkinDressWindow(this, "Dialog");
    SkinAttachMeter(m_meter.Control());

    // 6. The start page, with no script dialog or error page ever shown.
    m_browser->SetSilent(true);
    m_browser->Navigate(GetStartPagePath());

    // 7. The angle signs.
    m_track.negativeAngle1 = 0;
    m_track.negativeAngle2 = 0;

    // 8. The playlist's view.
    SetUpList();

    // 9 - 11. The sliders and the hidden zoom controls.
    SetUpSliders();

    // 12, 13. Button images, and the camera's name on the hidden button.
    SetUpButtons();

    // 14. The transport row near the bottom edge.
    MoveControls();

    // 15. Tooltips.
    for (const ButtonTip& tip : ButtonTips())
        if (CSkinButton* button = m_buttons[tip.id])
            button->SetTooltipText(QString::fromUtf8(tip.text), true);

    // 16. The readouts' large digits.
    SetUpReadouts();

    // 17. The map type.
    m_comboMapType->addItems({"Normal Map", "Satellite Map", "Hybrid Map", "Physical Map"});
    m_comboMapType->setCurrentIndex(0);

    // 18. The About entry lives in the window's context menu (contextMenuEvent).

    // 19. The window's icon.
    setWindowIcon(m_hIcon);

    m_engine = std::make_unique<CDlgPlaybackEngine>(*m_player, AsWindowHandle(this),
                                                    [this] { return AsVideoRect(m_rcVideo); });
    PlayClock clock{[this] { return m_player->GetPosition(); }, [this] { return m_player->GetDuration(); }};
    // Found once: where the page goes may take a look at the file system, and both must agree.
    const std::string mapPagePath = GetMapPagePath();
    m_trackPosition = std::make_unique<CTrackPosition>(m_track, clock, *this, *m_browser, mapPagePath);
    m_playback = std::make_unique<CPlaybackControl>(CPlaybackControl::Ports{
        *m_engine, m_playList, m_track, *m_trackPosition, *this, *this, *this, *m_browser, mapPagePath});

    qApp->installEventFilter(this);
    return true;
}

void CRovanaDlg::SetUpList() {
    // A style sheet of its own: the skin's sheet on the window would win over a palette.
    m_listFiles->setStyleSheet("QTreeView { background-color: rgb(48, 48, 48); }");
    m_listFiles->rows()->setStateIcons(m_imageList);
    m_listFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    m_playList.Attach(m_listFiles->Mirror());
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
    m_buttons[1020]->setText("Orvisto");
}

void CRovanaDlg::MoveControls() {
    for (const MovedControl& moved : MovedControls()) {
        if (QWidget* control = GetDlgItem(moved.id))
            control->setGeometry(moved.rect.x, moved.rect.y, moved.rect.w, moved.rect.h);
        if (moved.id == PlaybackControlId::kVolumeSlider) {
            m_sliderVolume->setRange(0, 100);
            m_sliderVolume->setValue(100);
        }
    }
    for (const MovedControl& mended : MendedControls())
        if (QWidget* control = GetDlgItem(mended.id))
            control->setGeometry(mended.rect.x, mended.rect.y, mended.rect.w, mended.rect.h);
}

void CRovanaDlg::SetUpReadouts() {
    QFont font = m_readouts[1037]->font();
    font.setPixelSize(30);
    for (int id : {1030, 1031, 1037, 1036, 1035, 1034, 1033, 1032})
        m_readouts[id]->setFont(font);
    SetControlText(1030, "0\u00B0");
    SetControlText(1031, "0\u00B0");
    for (int id = 1037; id >= 1032; --id)
        SetControlText(id, "0");
}

void CRovanaDlg::PlayStartupMovies() {
    for (const std::string& path : m_startupMovies)
        AddFile(path);
    m_startupMovies.clear();
    // As if the user pressed Play with no row selected: the first movie plays.
    m_playback->OpenAndPlay(m_playList.SelectItem(-1));
}

// ---- the ports ----

int CRovanaDlg::GetSliderPos(int id) {
    auto* slider = qobject_cast<QSlider*>(GetDlgItem(id));
    return slider ? slider->value() : 0;
}

void CRovanaDlg::SetSliderPos(int id, int position) {
    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(id))) {
        const QSignalBlocker quiet(slider); // moving the thumb from here is not the user scrolling
        slider->setValue(position);
        slider->update();
    }
}

void CRovanaDlg::SetSliderRange(int id, int minimum, int maximum) {
    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(id))) {
        const QSignalBlocker quiet(slider);
        slider->setRange(minimum, maximum);
    }
}

void CRovanaDlg::SetSliderTicFreq(int id, int frequency) {
    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(id)))
        slider->setTickInterval(frequency);
}

bool CRovanaDlg::SetSliderTipText(int id, const std::string& text) {
    auto* slider = qobject_cast<CTipSlider*>(GetDlgItem(id));
    if (!slider || !slider->HasTip())
        return false;
    slider->SetTipText(QString::fromStdString(text));
    return true;
}

int CRovanaDlg::GetFirstSelectedRow() {
    const std::vector<int> rows = m_listFiles ? m_listFiles->selectedRowNumbers() : std::vector<int>{};
    return rows.empty() ? -1 : rows.front();
}

void CRovanaDlg::SetControlText(int controlId, const std::string& text) {
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(controlId)))
        label->setText(QString::fromStdString(text));
}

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
