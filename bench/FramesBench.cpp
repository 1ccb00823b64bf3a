// Frames of the whole application as a user meets them, against the stand-in office server on the
// virtual clock, on the phone (750 x 1334) and on the tablet (1536 x 2048), each beside a bare
// QPainter frame of the same size measured in the same run (`anchor_ms`):
//   - the swap frame of each real page change (the frame in which the page area's page is
//     replaced: the old page taken down, the new one built and drawn), and beside it the frame of
//     the tap that asked for the change,
//   - every frame of those page changes (the worst one),
//   - the opening frame of a pop-up window, tap included (a letter's more window, a window of
//     thirty choices),
//   - each frame of scrolling a box of 1,000 letters (mean, 99th percentile, worst).
// A frame's cost is the processor time the main thread and the drawing thread spend on it: the
// replies that came since the last frame, the tick (timers, frame listeners, clips) and the
// drawing. The time column is the worst such frame of an iteration; the counters name each figure
// and its ratio to the anchor.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <time.h>
#include <vector>

#include "BenchApplication.h"
#include "BenchLetters.h"
#include "Capture.h"
#include "Constants.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "Tolvar/Obj.h"
#include "appManager/animatedPages/MainAnim.h"
#include "appManager/animatedPages/PageContainer.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/mains/App.h"
#include "appManager/pageManager/History.h"
#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/displayElements/InputTexts.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/MainMailLoader.h"
#include "delmora/pages/OpenedMail.h"
#include "delmora/pages/SingleMail.h"
#include "delmora/pages/SingleMailItem.h"
#include "delmora/pages/loginPage/LogInPage.h"
#include "delmora/pages/loginPage/LoginItem.h"
#include "delmora/pages/mizKaar/MizKaar2.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContent.h"
#include "runtime/core/Array.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/RenderThread.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/Paths.h"
#include "webService/types/InboxModel.h"
#include "dataManager/SavedDatas2.h"
#include "webService/WebServiceSaver.h"
#include "webService/myWebService.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webServiceManager/WebManager.h"

namespace {

double threadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What the main thread and the drawing thread have spent so far.
double frameCpuMs() { return threadCpuMs() + rt::RenderThread::busyMilliseconds(); }

// ---- the anchor ------------------------------------------------------------------------------------

double processCpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A bare QPainter frame of the screen's size, painted from the main thread as a program does: the
// background filled, a card and a line of text. All its processor time counts, the pool threads'
// that the painter hands its large fills to included.
double bareFrameMs(const QSize& screen) {
    static QImage image;
    if (image.size() != screen) image = QImage(screen, QImage::Format_ARGB32_Premultiplied);
    const double began = processCpuMs();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0xF3, 0xF5, 0xF7));
    QPainterPath card;
    card.addRoundedRect(QRectF(screen.width() * 0.05, screen.height() * 0.1, screen.width() * 0.9, screen.height() * 0.3), 24, 24);
    p.fillPath(card, Qt::white);
    p.setPen(Qt::black);
    p.drawText(QRectF(screen.width() * 0.1, screen.height() * 0.15, screen.width() * 0.8, 60), Qt::AlignRight, QStringLiteral("Letter 1405/11/37"));
    p.end();
    return processCpuMs() - began;
}

// The median of many bare frames of that size, measured once per run.
double anchorMs(const QSize& screen) {
    static std::map<std::pair<int, int>, double> known;
    const auto key = std::make_pair(screen.width(), screen.height());
    if (auto it = known.find(key); it != known.end()) return it->second;
    std::vector<double> times;
    for (int i = 0; i < 41; ++i) times.push_back(bareFrameMs(screen));
    std::sort(times.begin(), times.end());
    return known[key] = times[times.size() / 2];
}

// ---- the server ------------------------------------------------------------------------------------

// The stand-in office server with demo data in a folder of its own, for one benchmark; ended with it.
class OfficeServer {
public:
    OfficeServer() {
        process_.setProgram(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../officeserver")));
        process_.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), data_.path(),
                               QStringLiteral("--test-operations")});
        process_.start();
        static const QRegularExpression listening(QStringLiteral("listening on http://(\\S+)"));
        static const QRegularExpression demo(QStringLiteral("demo sign-in: user (\\S+) password (\\S+)"));
        QString out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && !(listening.match(out).hasMatch() && demo.match(out).hasMatch())) {
            if (!process_.waitForReadyRead(200) && process_.state() == QProcess::NotRunning) break;
            out += QString::fromUtf8(process_.readAllStandardOutput());
        }
        address = listening.match(out).captured(1);
        user = demo.match(out).captured(1);
        password = demo.match(out).captured(2);
    }
    ~OfficeServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(1000);
    }
    bool running() const { return !address.isEmpty() && !user.isEmpty(); }

    QString address, user, password;

private:
    QTemporaryDir data_;
    QProcess process_;
};

// ---- the application -----------------------------------------------------------------------------------

LogInPage* loginPage() { return MainAnim::ME ? Obj::findThisClass<LogInPage>(MainAnim::ME, true) : nullptr; }
QString pageShown() { return App::currentAppEvent ? App::currentAppEvent->myID : QString(); }
MainMailLoader* box() { return MainMailLoader::ME.lock().get(); }
MizKaar2* workbench() { return App::ME ? Obj::findThisClass<MizKaar2>(App::ME, true) : nullptr; }

bool positionsShown() {
    LogInPage* p = loginPage();
    return p && WebManager::data_employeeList && WebManager::data_employeeList->data && !p->preLoader2MC->visible() &&
           p->currentFrame() == (p->frameDirection ? p->totalFrames() : 1);
}

void tapAt(rt::Stage& stage, const rt::Point& p) {
    stage.sendMouseDown(p.x, p.y);
    stage.sendMouseUp(p.x, p.y);
}

void tap(const rt::DisplayObject& object) {
    const rt::Rectangle r = object.getBounds(object.stage());
    tapAt(*object.stage(), rt::Point(r.x + r.width / 2, r.y + r.height / 2));
}

void go(const QString& id) {
    auto link = rt::make<LinkData>();
    link->id = id;
    App::ME->dispatchEvent(rt::make<AppEventContent>(link, false, false));
}

void backKey() { rt::NativeApplication::nativeApplication()->pressKey(rt::Keyboard::BACK); }

// Letters whose ids (from 90,000) stay clear of the served ones.
rt::Ref<rt::Vector> letters(int count) {
    auto list = rt::make<rt::Vector>(InboxModel::staticClassName());
    for (int i = 0; i < count; ++i) list->push(rt::Value(benchapp::letter(85000 + i)));
    return list;
}

// The application on a device profile, signed in through its form to the stand-in server and
// drawing every frame; what it set up is undone when it goes.
class Session {
public:
    explicit Session(const rt::DeviceProfile& profile) {
        if (!server_.running()) return;
        forgetSignIn();
        rt::Paths::setStorageRoot(storage_.path());
        rt::DeviceProfile::setCurrent(profile);
        copyIcons();
        app_.newStage();
        app_.start();
        stage().setDrawsFrames(true);
        LogInPage* page = nullptr;
        if (!frameUntil([&] { return (page = loginPage()) != nullptr; })) return;
        page->user_field->setText(server_.user);
        page->pass_field->setText(server_.password);
        page->ip_field->setText(server_.address);
        tap(*page->loginMC);
        ready_ = frameUntil(positionsShown, 600);
    }
    ~Session() {
        PopMenu1::close();
        PopMenu2::close();
        for (int i = 0; i < 4; ++i) frame();
        stage().setDrawsFrames(false);
        app_.stop();
        forgetSignIn();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    }
    bool ready() const { return ready_; }
    rt::Stage& stage() { return *app_.stage; }
    QSize screen() { return QSize(stage().fullScreenWidth(), stage().fullScreenHeight()); }

    /// One frame: the replies that came, the tick and the drawing; answers its cost. While a reply
    /// is on its way frames go no faster than on a device, a sixtieth of a second apart.
    double frame(const std::function<void()>& input = nullptr) {
        while (rt::net::runningReplies() > 0 && sinceFrame_.isValid() && sinceFrame_.nsecsElapsed() < 16'666'667) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(200);
        }
        const double began = frameCpuMs();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (input) input();
        benchapp::tick();
        const double cost = frameCpuMs() - began;
        sinceFrame_.start();
        return cost;
    }
    /// Frames until `done` holds, at most `limit`; false when it never did.
    bool frameUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

private:
    /// The side menu's icons, beside the page table that names them.
    void copyIcons() {
        const QString icons = QStringLiteral("/Data/art/icons/");
        QDir().mkpath(app_.dir.path() + icons);
        for (const QString& f : QDir(app_.shipped + icons).entryList(QDir::Files))
            QFile::copy(app_.shipped + icons + f, app_.dir.path() + icons + f);
    }
    /// Nothing of an earlier run is kept: the next start shows an empty form, with no pages behind.
    static void forgetSignIn() {
        App::resetState();
        Contents::reset();
        History::clear();
        AppEventContent::currentLink = nullptr;
        SavedDatas2::close();
        WebManager::data_employeeList = nullptr;
        WebManager::cash_selected_position = -1;
        myWebService::setTicket(QString());
        WebServiceSaver::changeGlobalIndex1();
        WebServiceSaver::changeGlobalIndex2();
    }

    OfficeServer server_;
    QTemporaryDir storage_;
    benchapp::Application app_;
    QElapsedTimer sinceFrame_;
    bool ready_ = false;
};

// ---- page changes ------------------------------------------------------------------------------------

// The page the page area holds (none while the positions show).
rt::MovieClip* shownPage() {
    auto* area = App::ME ? Obj::findThisClass<PageContainer>(App::ME, true) : nullptr;
    return area ? area->currentPage.get() : nullptr;
}

struct PageChange {
    const char* name;
    std::function<void(Session&)> input;            // what the user does, in the first frame
    std::function<const rt::DisplayObject*()> page;  // the new page, once it is there
};

struct ChangeFigures {
    double swapMs = 0;   // the frame in which the page area's page was replaced
    double tapMs = 0;    // the first frame, in which the user asked for the change
    double worstMs = 0;  // the worst frame of the change
    int over16 = 0;      // frames over 16 ms
    int frames = 0;
};

// Runs the change until the new page has stood still for a few frames, and 20 frames more; false
// when it never came to rest.
// False when the page never came to rest, or, where a swap is asked for, was never replaced.
bool measure(Session& s, const PageChange& change, ChangeFigures& out, bool swapAsked = true) {
    std::vector<double> costs;
    int swap = -1;
    const rt::WeakRef<rt::MovieClip> before(shownPage());
    const auto replaced = [&] { return before.lock().get() != shownPage(); };
    costs.push_back(s.frame([&] { change.input(s); }));
    if (replaced()) swap = 0;
    rt::Point last(NAN, NAN);
    int still = 0;
    for (int i = 0; i < 400 && still < 4; ++i) {
        costs.push_back(s.frame());
        if (swap < 0 && replaced()) swap = int(costs.size()) - 1;
        const rt::DisplayObject* page = change.page();
        const rt::Point now = page && page->stage() ? page->localToGlobal(rt::Point(0, 0)) : rt::Point(NAN, NAN);
        still = now.x == last.x && now.y == last.y ? still + 1 : 0;
        last = now;
    }
    if (still < 4 || (swapAsked && swap < 0)) return false;
    for (int i = 0; i < 20; ++i) costs.push_back(s.frame());
    out.frames = int(costs.size());
    out.swapMs = swap < 0 ? 0 : costs[size_t(swap)];
    out.tapMs = costs.front();
    out.worstMs = *std::max_element(costs.begin(), costs.end());
    out.over16 = int(std::count_if(costs.begin(), costs.end(), [](double c) { return c > 16; }));
    return true;
}

const rt::DisplayObject* shownBox() {
    MainMailLoader* b = box();
    return b && pageShown() == QStringLiteral("box_inbox") && b->mailIndex > 0 ? b : nullptr;
}

SingleMailItem* firstRow() {
    MainMailLoader* b = box();
    if (!b) return nullptr;
    // The first row the list shows whole.
    const MailsList& list = *b->myMailLoader;
    for (int i = 0; i < list.mailsList->numChildren(); ++i)
        if (auto* row = dynamic_cast<SingleMailItem*>(list.mailsList->getChildAt(i)); row && row->y() + list.mailsList->y() >= 0)
            return row;
    return nullptr;
}

const rt::DisplayObject* shownLetter() {
    if (pageShown() != QStringLiteral("single_mails") || !MainMailLoader::mailBoxMC.lock()) return nullptr;
    auto* letter = dynamic_cast<SingleMail*>(MainMailLoader::mailBoxMC.lock()->parent());
    return letter && letter->openMail->myMail && letter->openMail->alpha() >= 1 ? letter : nullptr;
}

const rt::DisplayObject* shownWorkbench() { return pageShown() == Constants::link_mizKar ? workbench() : nullptr; }

const rt::DisplayObject* shownPositions() { return positionsShown() ? loginPage() : nullptr; }

// The real page changes: the positions and the workbench both ways (the position card goes back
// to the page before, the positions only while nothing came between), then the inbox, a letter
// and back through the side menu's entries.
std::vector<PageChange> tour() {
    const auto enter = [](Session&) { tap(*loginPage()->enterMC); };
    return {
        {"positions_to_workbench", enter, shownWorkbench},
        {"workbench_to_positions", [](Session&) { tap(*workbench()->loginItem); }, shownPositions},
        {"positions_to_workbench_again", enter, shownWorkbench},
        {"workbench_to_inbox", [](Session&) { go(QStringLiteral("box_inbox")); }, shownBox},
        {"inbox_to_letter", [](Session& s) {
             const SingleMailItem* row = firstRow();
             tapAt(s.stage(), row->localToGlobal(rt::Point(384, row->height() / 2)));
         }, shownLetter},
        {"letter_to_inbox", [](Session&) { backKey(); }, shownBox},
        {"inbox_to_workbench", [](Session&) { go(Constants::link_mizKar); }, shownWorkbench},
    };
}

// The box pages the side menu adds once it has the folders.
void addBoxPage() {
    auto page = rt::make<PageData>();
    page->id = QStringLiteral("box_inbox");
    page->type = QStringLiteral("delmora.pages.MainMailLoader");
    page->title = page->id;
    page->content = QStringLiteral("Inbox_1_0");
    Contents::addSinglePageData(page);
}

const rt::DeviceProfile& profileOf(const benchmark::State& state) {
    static const rt::DeviceProfile phone = rt::DeviceProfile::iphone(), tablet = rt::DeviceProfile::ipad();
    return state.range(0) == 0 ? phone : tablet;
}

void pageChanges(benchmark::State& state, bool swapFrames) {
    Session s(profileOf(state));
    if (!s.ready()) {
        state.SkipWithError("the application did not sign in to the stand-in server");
        return;
    }
    addBoxPage();
    const double anchor = anchorMs(s.screen());
    std::map<std::string, double> worstOf, tapOf;
    int over16 = 0, frames = 0;
    for (auto _ : state) {
        double headline = 0;
        for (const PageChange& change : tour()) {
            ChangeFigures f;
            if (!measure(s, change, f)) {
                state.SkipWithError((std::string(change.name) + " never settled").c_str());
                return;
            }
            const double figure = swapFrames ? f.swapMs : f.worstMs;
            worstOf[change.name] = std::max(worstOf[change.name], figure);
            tapOf[change.name] = std::max(tapOf[change.name], f.tapMs);
            headline = std::max(headline, figure);
            over16 += f.over16;
            frames += f.frames;
        }
        state.SetIterationTime(headline / 1e3);
    }
    for (const auto& [name, ms] : worstOf) state.counters[name + "_ms"] = ms;
    if (swapFrames)
        for (const auto& [name, ms] : tapOf) state.counters[name + "_tap_ms"] = ms;
    double worst = 0;
    for (const auto& [name, ms] : worstOf) worst = std::max(worst, ms);
    state.counters["anchor_ms"] = anchor;
    state.counters["ratio"] = worst / anchor;
    if (!swapFrames) {
        state.counters["frames"] = frames;
        state.counters["over_16ms"] = over16;
    }
}

void BM_SwapFrame(benchmark::State& state) { pageChanges(state, true); }
// One tour a run: it ends elsewhere than it began, and its first frames are the cold ones a user
// meets first.
BENCHMARK(BM_SwapFrame)->ArgName("tablet")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TransitionFrame(benchmark::State& state) { pageChanges(state, false); }
BENCHMARK(BM_TransitionFrame)->ArgName("tablet")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Signs in, goes to the workbench and opens the inbox; false (and the benchmark skipped) when any
// of it failed.
bool openInbox(Session& s, benchmark::State& state) {
    if (!s.ready()) {
        state.SkipWithError("the application did not sign in to the stand-in server");
        return false;
    }
    addBoxPage();
    ChangeFigures unused;
    // Only the way there matters: a page the session already shows is not replaced again.
    if (!measure(s, tour()[0], unused, false) || !measure(s, tour()[3], unused, false) || !shownBox()) {
        state.SkipWithError("the inbox did not open");
        return false;
    }
    return true;
}

// ---- pop-up windows ----------------------------------------------------------------------------------

rt::Ref<PopMenuContent> choices(int n) {
    std::vector<rt::Value> buttons;
    for (int i = 0; i < n; ++i) buttons.emplace_back(QStringLiteral("متن ارجاع شماره %1 برای اقدام").arg(i));
    return rt::make<PopMenuContent>(QStringLiteral("یک متن را انتخاب کنید"), nullptr, buttons, nullptr, std::vector<uint32_t>{2});
}

// The opening frame, tap included, and the worst of the frames the window takes to open.
void openWindow(Session& s, const std::function<void()>& tapIt, double& opening, double& worst) {
    opening = s.frame(tapIt);
    worst = opening;
    for (int i = 0; i < 20; ++i) worst = std::max(worst, s.frame());
}

void BM_PopUpOpeningFrame(benchmark::State& state) {
    Session s(profileOf(state));
    if (!openInbox(s, state)) return;
    // A user looks at the box a moment before the first tap: a second of frames at the screen's
    // pace. (The session gets here in virtual time, faster than anyone signs in and taps.)
    QElapsedTimer looking;
    looking.start();
    while (looking.elapsed() < 1000) {
        s.frame();
        QThread::msleep(16);
    }
    const double anchor = anchorMs(s.screen());
    // The blurred picture of the screen alone, beside the sharp one it is made from.
    std::vector<double> sharp, faded;
    for (int i = 0; i < 9; ++i) {
        double began = frameCpuMs();
        Capture::captueStage();
        sharp.push_back(frameCpuMs() - began);
        began = frameCpuMs();
        Capture::fadeStage();
        faded.push_back(frameCpuMs() - began);
    }
    std::sort(sharp.begin(), sharp.end());
    std::sort(faded.begin(), faded.end());
    double moreWorst = 0, choicesWorst = 0, openingWorst = 0;
    for (auto _ : state) {
        // The more window of the first row's letter, as its "more" button opens it.
        const rt::Ref<InboxModel> letter = firstRow()->myMail;
        double more = 0, moreFrames = 0;
        openWindow(s, [&] { MainMailLoader::selectWhatToDoWithThisEmail(letter, nullptr); }, more, moreFrames);
        if (!PopMenu1::isOpen()) {
            state.SkipWithError("the more window did not open");
            return;
        }
        s.frame(backKey);
        for (int i = 0; i < 20; ++i) s.frame();
        double list = 0, listFrames = 0;
        const auto content = choices(30);
        openWindow(s, [&] { PopMenu2::popUp(QStringLiteral("انتخاب"), nullptr, content); }, list, listFrames);
        // The list has no choice for the back key: it closes as a choice closes it, and the next
        // round opens both windows anew.
        s.frame([] { PopMenu2::close(); });
        for (int i = 0; i < 20; ++i) s.frame();
        moreWorst = std::max(moreWorst, more);
        choicesWorst = std::max(choicesWorst, list);
        openingWorst = std::max({openingWorst, moreFrames, listFrames});
        state.SetIterationTime(std::max(more, list) / 1e3);
    }
    state.counters["more_window_ms"] = moreWorst;
    state.counters["thirty_choices_ms"] = choicesWorst;
    state.counters["worst_opening_frame_ms"] = openingWorst;
    state.counters["sharp_capture_ms"] = sharp[sharp.size() / 2];
    state.counters["faded_background_ms"] = faded[faded.size() / 2];
    state.counters["anchor_ms"] = anchor;
    state.counters["ratio"] = std::max(moreWorst, choicesWorst) / anchor;
}
BENCHMARK(BM_PopUpOpeningFrame)->ArgName("tablet")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- scrolling a box of 1,000 letters ------------------------------------------------------------------

void BM_ScrollFrame(benchmark::State& state) {
    Session s(profileOf(state));
    if (!openInbox(s, state)) return;
    MailsList& list = *box()->myMailLoader;
    list.addMailList(letters(1000), double(list.myMails.size() + 1000));
    for (int i = 0; i < 10; ++i) s.frame();
    const double anchor = anchorMs(s.screen());
    std::vector<double> costs;
    const double x = s.stage().stageWidth() / 2.0, h = Constants::pagesSize().height;
    for (auto _ : state) {
        // A finger drags the rows up by most of the page, a frame per move, and lets them coast.
        double worst = 0;
        s.stage().sendMouseDown(x, h * 0.85);
        for (int i = 1; i <= 12; ++i) {
            costs.push_back(s.frame([&] { s.stage().sendMouseMove(x, h * (0.85 - 0.65 * i / 12)); }));
            worst = std::max(worst, costs.back());
        }
        s.stage().sendMouseUp(x, h * 0.2);
        for (int i = 0; i < 30; ++i) {
            costs.push_back(s.frame());
            worst = std::max(worst, costs.back());
        }
        state.SetIterationTime(worst / 1e3);
    }
    std::sort(costs.begin(), costs.end());
    double sum = 0;
    for (double c : costs) sum += c;
    state.counters["mean_ms"] = sum / double(costs.size());
    state.counters["p99_ms"] = costs[std::min(costs.size() - 1, size_t(double(costs.size()) * 0.99))];
    state.counters["max_ms"] = costs.back();
    state.counters["rows"] = double(list.shownMail);
    state.counters["anchor_ms"] = anchor;
    state.counters["ratio"] = costs.back() / anchor;
}
BENCHMARK(BM_ScrollFrame)->ArgName("tablet")->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// ---- the anchor alone ------------------------------------------------------------------------------------

void BM_BareQPainterFrame(benchmark::State& state) {
    const QSize screen = state.range(0) == 0 ? QSize(750, 1334) : QSize(1536, 2048);
    for (auto _ : state) state.SetIterationTime(bareFrameMs(screen) / 1e3);
}
BENCHMARK(BM_BareQPainterFrame)->ArgName("tablet")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
