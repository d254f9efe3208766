// Profile engine: reading every key of a file one key at a time, and a logged
// run appending one key per write to the file's last section. Both must grow
// linearly with the number of keys.
#include "platform/numbers.h"
#include "platform/profile.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

QString Key(int i) {
    return QStringLiteral("To") + QString::number(i);
}

QString Point(int i) {
    return "(" + plat::SingleText(i * 0.37f) + "," + plat::SingleText(i * 1.13f) + ")";
}

// Reads keys To1..ToN of a run log of N keys, one GetString per key, as the
// replay does (36-character buffer), with a fresh engine each time.
void BM_ReadEveryKey(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("run.exp");
    {
        QByteArray bytes = "[Main]\r\nNumObjects=1\r\n[Running Experiment]\r\n";
        for (int i = 1; i <= n; ++i)
            bytes += plat::ToAnsi(Key(i)) + "=" + plat::ToAnsi(Point(i)) + "\r\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the test file");
            return;
        }
    }
    std::vector<QString> keys;
    for (int i = 1; i <= n; ++i) keys.push_back(Key(i));
    const QString section = QStringLiteral("Running Experiment");
    for (auto _ : state) {
        plat::ProfileEngine ini;
        for (const QString& k : keys)
            benchmark::DoNotOptimize(ini.GetString(section, k, {}, path, 36));
    }
    state.counters["keys"] = n;
    state.counters["per_key"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadEveryKey)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Appends keys To1..ToN to the last section of a fresh file, one write per key;
// each key is in the file when its write returns.
void BM_AppendKeys(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<QString> keys, values;
    for (int i = 1; i <= n; ++i) {
        keys.push_back(Key(i));
        values.push_back(Point(i));
    }
    const QString section = QStringLiteral("Running Experiment");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath("run.exp");
        plat::ProfileEngine ini;
        ini.WriteString("Main", "NumObjects", "1", path);
        ini.WriteString(section, "NumberIterations", QString::number(n), path);
        state.ResumeTiming();
        for (int i = 0; i < n; ++i)
            if (!ini.WriteString(section, keys[i], values[i], path))
                state.SkipWithError("write failed");
        state.PauseTiming();
        if (QFile(path).size() < n * 10) state.SkipWithError("keys missing from the file");
        state.ResumeTiming();
    }
    state.counters["keys"] = n;
    state.counters["per_key"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AppendKeys)->Arg(3000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendKeys)->Arg(30000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
