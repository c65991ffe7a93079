// The window as its user meets it: from start to a usable window (the dictionaries loaded), and the
// novel opened and analysed in it. Run offscreen: QT_QPA_PLATFORM=offscreen tarv_window_bench.

#include "core/dictionaryset.h"
#include "ui/mainform.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TMainForm::Environment BenchEnvironment(const QTemporaryDir& dir) {
    TMainForm::Environment env;
    env.SettingsFileName = dir.filePath(QStringLiteral("tarv.ini"));
    env.DictionaryFolder = DictionaryFolder(QCoreApplication::applicationDirPath());
    env.UserName = QStringLiteral("bench");
    return env;
}

// Making the window, its dictionaries read as at every start, until it has drawn itself.
void BM_WindowStart(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        GlobalDictionaries().Clear();
        TMainForm window(BenchEnvironment(dir));
        window.SetMessageBoxAnswer(QMessageBox::Ok);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The novel opened and analysed in a window that is already up; the list drawn.
void BM_WindowNovel(benchmark::State& state) {
    const QString novel = QStringLiteral(TARV_CORPUS);
    if (!QFileInfo::exists(novel)) {
        state.SkipWithError("the corpus is not beside the project");
        return;
    }
    QTemporaryDir dir;
    TMainForm window(BenchEnvironment(dir));
    window.SetMessageBoxAnswer(QMessageBox::Ok);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.FileOpen(novel);
        window.act_FindAllExecute();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.Entries().Count());
    }
}
BENCHMARK(BM_WindowNovel)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
