// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Snapshot, Print Image and File Save in the real player window on the X server, playing
// clips that ffmpeg makes for the run; every dialog is answered from the test.
#include "app/window/RovanaDlg.h"
#include "res/ControlIds.h"
#include "tests/app/window/ModalScript.h"
#include "tests/app/window/WindowDriver.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClips.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Four colours in four quadrants: red, blue on top, green, yellow below.
#define QUADRANTS(W, H, RATE)                                                                                \
    "-f lavfi -i 'color=c=red:s=" W "x" H ":r=" RATE ":d=30[a];color=c=blue:s=" W "x" H ":r=" RATE           \
    ":d=30[b];color=c=0x00FF00:s=" W "x" H ":r=" RATE ":d=30[c];color=c=yellow:s=" W "x" H ":r=" RATE        \
    ":d=30[d];[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack[out0]' "                                          \
    "-c:v libx264 -preset ultrafast -pix_fmt yuv420p "

// Four 160 by 120 colour fields stacked two by two make a 320 by 240 frame, the size given in the
// last two fields, at 5 frames a second.
const TestClip kQuadrants{"quadrants.MOV", QUADRANTS("160", "120", "5"), 320, 240};
// Larger than the window's client area: the page shows it whole all the same.
const TestClip kLargeQuadrants{"large_quadrants.mp4", QUADRANTS("640", "400", "2"), 1280, 800};
// Width and height 0: the clip has sound and no picture, for the case where Snapshot and Print
// must do nothing.
const TestClip kAudioOnly{"audio_only.m4a",
                          "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=30 -c:a aac", 0, 0};

struct Quadrant {
    double x, y; // centre, as a fraction of the picture
    QColor colour;
};
// Sampling at the quarter points stays clear of the seams. For the 320 by 240 frame, (0.25, 0.25)
// is pixel (80, 60), which must be red.
const Quadrant kQuadrantCentres[] = {
    {0.25, 0.25, Qt::red}, {0.75, 0.25, Qt::blue}, {0.25, 0.75, QColor(0, 255, 0)}, {0.75, 0.75, Qt::yellow}};

// Each channel on its own must lie within the tolerance. Example: (230, 20, 20) against red (255,
// 0, 0) differs by 25, 20 and 20, so it is near at the default 40.
bool Near(const QColor& a, const QColor& b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Sorted so that comparisons do not depend on the order the directory lists its entries.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A message box's text, caption and icon, and OK pressed.
struct SeenBox {
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Counts every box answered; text, caption and icon are those of the last one.
    int count = 0;
};
// SeenBox is captured by reference, so it must outlive the script. A dialog that is not a message
// box is cancelled rather than answered.
ModalScript::Step AnswerBox(SeenBox& seen, QMessageBox::StandardButton answer = QMessageBox::Ok) {
    return [&seen, answer](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box) {
            CancelDialog(dialog);
            return;
        }
        ++seen.count;
        seen.text = box->text();
        seen.caption = box->windowTitle();
        seen.icon = box->icon();
        PressButton(box, answer);
    };
}

// The path is copied into the step, so a temporary path may be passed.
ModalScript::Step TypeName(const fs::path& path) {
    return [path](QWidget* dialog) { TypeFileName(dialog, QString::fromStdString(path.string())); };
}

class SnapshotWindowTest : public ::testing::Test {
protected:
    // The movie is stopped and closed before the fixture's members are destroyed.
    void TearDown() override {
        program.Player().Stop();
        program.Player().CloseMovie();
    }
    std::string Clip(const TestClip& clip) {
        const std::string path = TestClips::Path(clip);
        // EXPECT, not ASSERT: the empty path is returned and the test goes on, failing at Play or
        // later.
        EXPECT_FALSE(path.empty()) << "ffmpeg could not make " << clip.name;
        return path;
    }
    // Opens the window playing the movie, as started from the command line.
    bool Play(const std::string& movie) {
        // With no movie the window is only shown, and Play returns as soon as it is.
        if (!movie.empty())
            dialog.SetStartupMovies({movie});
        if (!ShowWindow(dialog))
            return false;
        // With a movie, Play succeeds only once the player reports playing.
        return movie.empty() || WaitFor([&] { return program.Player().IsPlaying(); });
    }
    void Click(int id) { QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton); }
    // Takes a snapshot, answering the save dialog with path (and what follows with more).
    void Snapshot(const fs::path& path, std::deque<ModalScript::Step> more = {}) {
        // The save dialog's answer always comes first, then the given steps. done() checks that
        // every step was used.
        more.push_front(TypeName(path));
        ModalScript script(std::move(more));
        Click(ControlId::kSnapshotButton);
        EXPECT_TRUE(script.done());
    }

    TempDir dir;
    CPlayerAssembly program;
    // Bound after program is built, since members initialise in declaration order.
    CRovanaDlg& dialog = program.Window();
};

// The counter is the program's: this case runs first, so its first proposal is the run's first.
TEST_F(SnapshotWindowTest, ProposesNumberedNamesAndSavesTheFrameAsABitmap) {
    ASSERT_TRUE(Play(Clip(kQuadrants)));
    QString proposed[2], shownFilter;
    bool options = false;
    // Two steps for two clicks: the first dialog is inspected and cancelled, and the second is
    // given a name.
    ModalScript script({
        [&](QWidget* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            proposed[0] = FileNameEdit(d)->text();
            shownFilter = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
            // Every condition is folded into one flag; it stays false if the dialog is not a
            // QFileDialog at all.
            options = files && files->acceptMode() == QFileDialog::AcceptSave &&
                      files->defaultSuffix() == "bmp" &&
                      files->testOption(QFileDialog::DontUseNativeDialog) &&
                      !files->testOption(QFileDialog::DontConfirmOverwrite) && d->parentWidget() == &dialog;
            CancelDialog(d);
        },
        [&](QWidget* d) {
            proposed[1] = FileNameEdit(d)->text();
            TypeFileName(d, QString::fromStdString((dir.path() / "shot").string()));
        },
    });
    // Each click opens its own save dialog, answered by the next step of the script.
    Click(ControlId::kSnapshotButton);
    Click(ControlId::kSnapshotButton);
    ASSERT_TRUE(script.done());
    EXPECT_EQ(proposed[0], "snapshot000.bmp");
    EXPECT_EQ(proposed[1], "snapshot001.bmp") << "a cancelled dialog still counts";
    EXPECT_EQ(shownFilter, "Bitmap files(*.bmp)");
    EXPECT_TRUE(options);

    // The name was typed without its extension: the dialog added it.
    const std::string file = ReadFileBytes((dir.path() / "shot.bmp").string());
    // A bitmap with no palette and 4 bytes a pixel: a 14-byte file header plus a 40-byte info
    // header plus 320 × 240 × 4 gives 307254 bytes.
    ASSERT_EQ(file.size(), 14u + 40u + 320u * 240u * 4u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    const QImage image(QString::fromStdString((dir.path() / "shot.bmp").string()));
    ASSERT_EQ(image.size(), QSize(320, 240));
    // Each quadrant's centre must be its colour, within the default tolerance, and the failure
    // message names the colour found.
    for (const Quadrant& q : kQuadrantCentres)
        EXPECT_TRUE(Near(image.pixelColor(int(q.x * 320), int(q.y * 240)), q.colour))
            << q.x << "," << q.y << " "
            << image.pixelColor(int(q.x * 320), int(q.y * 240)).name().toStdString();
    // Only the saved picture is in the folder; no temporary file is left.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"shot.bmp"});
}

TEST_F(SnapshotWindowTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(Play(Clip(kQuadrants)));
    const std::string old = dir.Write("old.bmp", "an older picture");
    SeenBox prompt;
    // No to replacing. The step after it cancels the next dialog, so nothing is saved and the old
    // bytes stay.
    Snapshot(old, {AnswerBox(prompt, QMessageBox::No), [](QWidget* d) { CancelDialog(d); }});
    EXPECT_EQ(prompt.count, 1);
    EXPECT_EQ(ReadFileBytes(old), "an older picture");

    Snapshot(old, {AnswerBox(prompt, QMessageBox::Yes)});
    EXPECT_EQ(prompt.count, 2);
    // After Yes the old text file has been replaced by a 320 by 240 picture under the same name.
    EXPECT_EQ(QImage(QString::fromStdString(old)).size(), QSize(320, 240));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"old.bmp"});
}

// A folder that cannot take the file and a disk that fills up part way are reported alike,
// and leave no file behind.
TEST_F(SnapshotWindowTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
    ASSERT_TRUE(Play(Clip(kQuadrants)));
    {
        ReadOnlyFolder readOnly(dir.path() / "readonly");
        ASSERT_TRUE(readOnly.ready());
        SeenBox box;
        Snapshot(readOnly.folder() / "x.bmp", {AnswerBox(box)});
        EXPECT_EQ(box.count, 1);
        // The expected error depends on whether the test runs as root: EROFS when it does, EACCES
        // otherwise.
        EXPECT_EQ(box.text.toStdString(), "Failed to create output file\n" +
                                              (readOnly.folder() / "x.bmp").string() + ": " +
                                              std::strerror(geteuid() == 0 ? EROFS : EACCES));
        EXPECT_EQ(box.caption, "Rovana");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_TRUE(Names(readOnly.folder()).empty());
    }
    {
        FullDisk disk(dir.path() / "full");
        disk.Fill();
        SeenBox box;
        Snapshot(disk.folder() / "x.bmp", {AnswerBox(box)});
        EXPECT_EQ(box.count, 1);
        EXPECT_EQ(box.text.toStdString(), "Failed to create output file\n" +
                                              (disk.folder() / "x.bmp").string() + ": " +
                                              std::strerror(disk.expectedError()));
        std::vector<std::string> left = Names(disk.folder());
        // The file FullDisk uses to fill the space is left out; nothing else may remain.
        std::erase(left, "filler");
        // The message is built only when the check fails, and then left is not empty, so front()
        // is valid.
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

TEST_F(SnapshotWindowTest, SpeaksChineseInAChineseLocale) {
    ASSERT_TRUE(Play(Clip(kQuadrants)));
    // The caller's LC_ALL is saved, or its absence noted, so it can be restored exactly.
    const char* saved = std::getenv("LC_ALL");
    const std::string before = saved ? saved : "";
    // Set after the window is shown and before the click, so only what the click brings up is in
    // Chinese.
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    ReadOnlyFolder readOnly(dir.path() / "readonly");
    QString shownFilter;
    SeenBox box;
    ModalScript script({[&](QWidget* d) {
                            shownFilter =
                                d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
                            TypeFileName(d, QString::fromStdString((readOnly.folder() / "x.bmp").string()));
                        },
                        AnswerBox(box)});
    Click(ControlId::kSnapshotButton);
    // Restored right after the click returns, before any check, so that a failure does not leave
    // the locale changed for later tests.
    if (saved)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(shownFilter, QString::fromUtf8("位图文件(*.bmp)"));
    // Only the start is compared, because the rest is the system's error text in that language.
    EXPECT_TRUE(box.text.startsWith(QString::fromUtf8("无法创建输出文件\n") +
                                    QString::fromStdString((readOnly.folder() / "x.bmp").string())))
        << box.text.toStdString();
    EXPECT_EQ(box.caption, "Rovana");
}

TEST_F(SnapshotWindowTest, ANameThatIsAFolderWritesNothing) {
    ASSERT_TRUE(Play(Clip(kQuadrants)));
    // Writing a file inside makes folder.bmp a directory that holds one file.
    dir.Write("folder.bmp/inside.txt", "kept");
    // The dialog opens a folder it is given, rather than choosing it; the user gives up.
    QString openedFolder;
    ModalScript script({[&](QWidget* d) {
        TypeFileName(d, QString::fromStdString((dir.path() / "folder.bmp").string()));
        // Queued on the dialog, so it runs after the dialog has acted on the typed name. If the
        // dialog has closed by then, nothing is recorded.
        QTimer::singleShot(0, d, [&, d] {
            if (!d->isVisible())
                return;
            openedFolder = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
            CancelDialog(d);
        });
    }});
    Click(ControlId::kSnapshotButton);
    // Only the file dialog was seen: naming a folder brings up no message box.
    EXPECT_EQ(script.seen(), 1) << "no message";
    EXPECT_EQ(openedFolder.toStdString(), (dir.path() / "folder.bmp").string());
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"folder.bmp"});
    EXPECT_EQ(Names(dir.path() / "folder.bmp"), std::vector<std::string>{"inside.txt"});
    EXPECT_EQ(ReadFileBytes((dir.path() / "folder.bmp/inside.txt").string()), "kept");
}

TEST_F(SnapshotWindowTest, WithoutAPictureNothingHappens) {
    ASSERT_TRUE(Play(""));
    {
        ModalScript none;
        // With no movie open, none of the three buttons brings up any dialog.
        for (int id : {ControlId::kSnapshotButton, ControlId::kPrintImageButton, ControlId::kFileSaveButton})
            Click(id);
        EXPECT_EQ(none.seen(), 0) << "no movie open";
    }
    dialog.PlayList().AddItem(Clip(kAudioOnly));
    // Opened through the playlist, not as a startup movie, once the window is already up.
    dialog.Playback().OpenAndPlay(dialog.PlayList().SelectItem(0));
    ASSERT_TRUE(WaitFor([&] { return program.Player().IsPlaying(); }));
    ModalScript none;
    // File Save is left out here: only the picture commands must stay silent for sound alone.
    for (int id : {ControlId::kSnapshotButton, ControlId::kPrintImageButton})
        Click(id);
    EXPECT_EQ(none.seen(), 0) << "audio only";
}

TEST_F(SnapshotWindowTest, FileSaveCopiesThePlayingMovieUnderTheUpperCasedName) {
    const std::string movie = Clip(kQuadrants);
    ASSERT_TRUE(Play(movie));
    const std::string bytes = ReadFileBytes(movie);
    bool options = false;
    QStringList filters;
    ModalScript script({[&](QWidget* d) {
                            auto* files = qobject_cast<QFileDialog*>(d);
                            // Save dialog with no default suffix, an empty name, overwrite
                            // confirmation turned off and no parent window.
                            options = files && files->acceptMode() == QFileDialog::AcceptSave &&
                                      files->defaultSuffix().isEmpty() && FileNameEdit(d)->text().isEmpty() &&
                                      files->testOption(QFileDialog::DontConfirmOverwrite) &&
                                      !d->parentWidget();
                            auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                            for (int i = 0; i < combo->count(); ++i)
                                filters << combo->itemText(i);
                            // The step is called directly, to type the name after the inspection.
                            TypeName(dir.path() / "trip")(d);
                        },
                        TypeName(dir.path() / "trip.mov")});
    Click(ControlId::kFileSaveButton);
    Click(ControlId::kFileSaveButton);
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(options);
    EXPECT_EQ(filters, (QStringList{"Movie File(*.mov)", "All File(*.*)"}));
    // The typed name is upper-cased and .MOV is appended even when it already ends in .mov: "trip"
    // gives TRIP.MOV and "trip.mov" gives TRIP.MOV.MOV.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"TRIP.MOV", "TRIP.MOV.MOV"}));
    EXPECT_EQ(ReadFileBytes((dir.path() / "TRIP.MOV").string()), bytes);
    EXPECT_EQ(ReadFileBytes((dir.path() / "TRIP.MOV.MOV").string()), bytes);
}

TEST_F(SnapshotWindowTest, FileSaveNeverReplacesAndSaysWhyItMadeNoCopy) {
    // The playing movie is kept in its own folder, so that deleting it later touches nothing in
    // out.
    const std::string movie = dir.Write("movies/AMBA0001.MOV", ReadFileBytes(Clip(kQuadrants)));
    ASSERT_TRUE(Play(movie));
    const fs::path out = dir.path() / "out";
    // A folder named BUS.MOV stands where the typed "bus" would be saved, so that it is refused as
    // already there.
    fs::create_directories(out / "BUS.MOV");
    // TRIP.MOV exists with other bytes, so "trip" must be refused and those bytes kept.
    const std::string older = dir.Write("out/TRIP.MOV", "an older copy");
    SeenBox trip, bus;
    {
        ModalScript script({TypeName(out / "trip"), AnswerBox(trip), TypeName(out / "bus"), AnswerBox(bus)});
        Click(ControlId::kFileSaveButton);
        Click(ControlId::kFileSaveButton);
        EXPECT_TRUE(script.done());
    }
    // The message names the full existing path and says that no copy was made.
    EXPECT_EQ(trip.text.toStdString(), "The file already exists:\n" + older + "\nThe copy was not made.");
    EXPECT_EQ(trip.caption, "Rovana");
    EXPECT_EQ(trip.icon, QMessageBox::Critical);
    EXPECT_EQ(bus.text.toStdString(),
              "The file already exists:\n" + (out / "BUS.MOV").string() + "\nThe copy was not made.");
    EXPECT_EQ(ReadFileBytes(older), "an older copy");
    EXPECT_TRUE(fs::is_directory(out / "BUS.MOV"));
    EXPECT_TRUE(fs::is_empty(out / "BUS.MOV"));

    // Deleted while it plays: nothing to copy, nothing made, and the movie named.
    fs::remove(movie);
    SeenBox gone;
    {
        ModalScript script({TypeName(out / "gone"), AnswerBox(gone)});
        Click(ControlId::kFileSaveButton);
        EXPECT_TRUE(script.done());
    }
    // The message names the movie and the system's text for a missing file.
    EXPECT_EQ(gone.text.toStdString(), "The copy was not made.\n" + movie + ": " + std::strerror(ENOENT));
    // Still only the two entries from before: the failed copy left no file.
    EXPECT_EQ(Names(out), (std::vector<std::string>{"BUS.MOV", "TRIP.MOV"}));

    // Paused: no dialog at all.
    Click(ControlId::kPauseButton);
    // Pausing is waited for; while paused the button brings up no dialog.
    ASSERT_TRUE(WaitFor([&] { return !program.Player().IsPlaying(); }));
    ModalScript none;
    Click(ControlId::kFileSaveButton);
    EXPECT_EQ(none.seen(), 0);
}

// ---- printing on a real print queue ----

// The PDF queue that scripts/test.sh starts (scripts/pdf-print-queue.sh): its name and the
// folder its files land in; empty when none was started.
struct PdfQueue {
    QString printer;
    fs::path output;
};
PdfQueue PdfQueueFromEnvironment() {
    const char* printer = std::getenv("ROVANA_PDF_PRINTER");
    const char* output = std::getenv("ROVANA_PDF_OUTPUT");
    // Both variables must be set, otherwise an empty queue is returned and the printing test
    // skips.
    if (!printer || !output)
        return {};
    return {QString::fromUtf8(printer), output};
}

// Only files ending in .pdf, in directory order.
std::vector<fs::path> Pdfs(const fs::path& folder) {
    std::vector<fs::path> pdfs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path());
    return pdfs;
}

// lpstat -o lists the printer's pending jobs. The queue counts as idle only when lpstat ends
// within 10 seconds with status 0 and prints nothing.
bool QueueIsIdle(const QString& printer) {
    QProcess lpstat;
    lpstat.start("lpstat", {"-o", printer});
    return lpstat.waitForFinished(10000) && lpstat.exitCode() == 0 &&
           lpstat.readAllStandardOutput().trimmed().isEmpty();
}

// The frame's pixels on the page: the box of everything that is not paper white.
QRect InkBox(const QImage& page) {
    // Each non-white pixel is added as a 1 by 1 rectangle, so the box ends as the smallest
    // rectangle holding them all; it stays empty on a blank page.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!Near(page.pixelColor(x, y), Qt::white, 30))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Which of the pattern's colours, or the paper's, a printed pixel is: the PDF's colour
// conversion shifts them a little.
QColor NearestInk(const QColor& c) {
    // Nearest by squared RGB distance. Example: (250, 10, 5) is 25 + 100 + 25 = 150 from red and
    // over 60000 from yellow, so it maps to red. On a tie the earlier ink wins.
    QColor nearest;
    int best = INT_MAX;
    for (const QColor& ink :
         {QColor(Qt::red), QColor(Qt::blue), QColor(0, 255, 0), QColor(Qt::yellow), QColor(Qt::white)}) {
        const int d = (c.red() - ink.red()) * (c.red() - ink.red()) +
                      (c.green() - ink.green()) * (c.green() - ink.green()) +
                      (c.blue() - ink.blue()) * (c.blue() - ink.blue());
        if (d < best)
            best = d, nearest = ink;
    }
    return nearest;
}

TEST_F(SnapshotWindowTest, PrintsTheFrameOnAPdfPrinter) {
    const PdfQueue queue = PdfQueueFromEnvironment();
    if (queue.printer.isEmpty())
        GTEST_SKIP() << "no PDF print queue: scripts/test.sh starts one with scripts/pdf-print-queue.sh";
    // A queue that was started must be one that printing reaches.
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue.printer))
        << queue.printer.toStdString() << " is not among the printers Qt sees";
    // Earlier PDFs are removed, so exactly one new file must come out of this run.
    for (const fs::path& pdf : Pdfs(queue.output))
        fs::remove(pdf);
    ASSERT_TRUE(Play(Clip(kLargeQuadrants)));

    bool options = false;
    // First Print Image is cancelled; the second picks the queue and confirms.
    ModalScript script(
        {[](QWidget* d) { CancelDialog(d); },
         [&](QWidget* d) {
             auto* print = qobject_cast<QPrintDialog*>(d);
             // Every condition is folded into one flag; it stays false if the dialog is not a
             // QPrintDialog.
             options = print && !d->parentWidget() && !print->testOption(QAbstractPrintDialog::PrintToFile) &&
                       !print->testOption(QAbstractPrintDialog::PrintSelection) &&
                       !print->testOption(QAbstractPrintDialog::PrintPageRange) &&
                       print->printRange() == QAbstractPrintDialog::AllPages;
             // Set only if the dialog has a printer list; the queue's name is chosen in it.
             if (auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers")))
                 printers->setCurrentIndex(printers->findText(queue.printer));
             auto* buttons = d->findChild<QDialogButtonBox*>();
             // Ok is clicked from the event loop after the step returns, so the printer choice is
             // in place first.
             QTimer::singleShot(0, d, [buttons] { buttons->button(QDialogButtonBox::Ok)->click(); });
         }});
    Click(ControlId::kPrintImageButton); // cancelled: nothing printed
    Click(ControlId::kPrintImageButton);
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(options);

    // The file is whole once the queue has no job left.
    ASSERT_TRUE(WaitFor([&] { return !Pdfs(queue.output).empty() && QueueIsIdle(queue.printer); }, 90000))
        << "no PDF came out of the queue";
    const std::vector<fs::path> pdfs = Pdfs(queue.output);
    ASSERT_EQ(pdfs.size(), 1u);
    // The output's file name must contain "Print_Window".
    EXPECT_NE(pdfs[0].filename().string().find("Print_Window"), std::string::npos) << pdfs[0];

    // With -singlefile, pdftoppm adds .png to this base name itself, hence the name read back
    // below.
    const QString png = QString::fromStdString((dir.path() / "page").string());
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm",
                   {"-r", "300", "-png", "-singlefile", QString::fromStdString(pdfs[0].string()), png});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    const QRect box = InkBox(page);
    ASSERT_FALSE(box.isEmpty());
    // The whole frame, 1280 x 800, across the page's printable width from its top-left corner.
    EXPECT_NEAR(double(box.width()) / box.height(), 1280.0 / 800.0, 0.03)
        << box.width() << "x" << box.height();
    // The printable area is measured at 300 dpi, the same resolution the page was rendered at, so
    // the two can be compared in pixels.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue.printer);
    const QRect printable = printer.pageLayout().paintRectPixels(300);
    EXPECT_NEAR(box.width(), printable.width(), 8) << "printable width " << printable.width();
    EXPECT_NEAR(box.left(), printable.left(), 8);
    EXPECT_NEAR(box.top(), printable.top(), 8);
    // The two extra points near the right-hand corners show that the frame's edges, blue at the
    // top and yellow at the bottom, are printed rather than cut off.
    const Quadrant whole[] = {{0.25, 0.25, Qt::red},           {0.75, 0.25, Qt::blue},
                              {0.25, 0.75, QColor(0, 255, 0)}, {0.75, 0.75, Qt::yellow},
                              {0.97, 0.03, Qt::blue},          {0.97, 0.97, Qt::yellow}};
    for (const Quadrant& q : whole) {
        // Each point is placed inside the ink box, so the check follows wherever the frame landed
        // on the page.
        const QPoint at(box.left() + int(q.x * box.width()), box.top() + int(q.y * box.height()));
        EXPECT_EQ(NearestInk(page.pixelColor(at)).name(), q.colour.name())
            << q.x << "," << q.y << ": " << page.pixelColor(at).name().toStdString();
    }
}

} // namespace
