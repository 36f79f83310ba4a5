#pragma once
// What a benchmark reports beside its time: the processor time of its timed
// work and the peak of the process's resident memory, as counters. Work
// that spends its time in the allocator and in page faults shows there,
// where a count of instructions does not see it.
//
// processor_time: user and system time of the whole process (getrusage),
//   summed over the measured calls and given per iteration, in seconds.
// peak_memory: the process's resident high-water mark (VmHWM), in bytes,
//   counted from the meter's start: the kernel's mark is set back to what
//   the process holds then (/proc/self/clear_refs), so the set-up before it
//   is not counted. Where the kernel refuses that, the mark covers the
//   program's whole run: run one benchmark alone then (--benchmark_filter).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>

namespace bench {

class ResourceMeter {
 public:
  ResourceMeter() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
  }

  // Runs `work`, adding its processor time.
  template <class Work>
  void measure(Work&& work) {
    const double before = processorSeconds();
    work();
    m_seconds += processorSeconds() - before;
  }

  void report(benchmark::State& state) const {
    state.counters["processor_time"] =
        benchmark::Counter(m_seconds, benchmark::Counter::kAvgIterations);
    state.counters["peak_memory"] =
        benchmark::Counter(peakBytes(), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  }

 private:
  static double processorSeconds() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  }
  static double peakBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
      for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
          return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) * 1024;
  }

  double m_seconds = 0;
};

}  // namespace bench
