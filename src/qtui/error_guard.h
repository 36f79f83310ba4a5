#pragma once
// Where Qt hands control to our code (a command, a slot, an event handler,
// a timer), an error raised below ends there: it is reported in a box
// titled as the window it came from and written to log.txt, and the event
// loop goes on. Qt does not carry exceptions through its loop.

#include <QApplication>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace qtui {

// The title for an error in `context`: the title of its window, else the
// active window's; "" stands for the program's.
QString errorTitle(const QObject* context);

// Reports the error in flight for `context` and takes down a progress text
// that the failed routine left up; call it inside a catch block.
void reportCurrentError(const QObject* context) noexcept;

// Runs `f`; an error it raises is reported for `context`. Returns whether
// `f` ran to its end.
template <std::invocable F>
bool runReportingErrors(const QObject* context, F&& f) noexcept {
  try {
    std::invoke(std::forward<F>(f));
    return true;
  } catch (...) {
    reportCurrentError(context);
    return false;
  }
}

// A slot that runs `f` with the signal's arguments under runReportingErrors.
template <typename F>
class ReportingSlot {
 public:
  ReportingSlot(const QObject* context, F f) : m_context(context), m_f(std::move(f)) {}
  template <typename... Args>
  requires std::invocable<F&, Args...>
  void operator()(Args&&... args) {
    runReportingErrors(m_context, [&] { std::invoke(m_f, std::forward<Args>(args)...); });
  }

 private:
  const QObject* m_context;
  F m_f;
};

// connect(sender, signal, context, reportErrors(context, [..] { .. })).
template <typename F>
requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
    ReportingSlot<std::decay_t<F>> reportErrors(const QObject* context, F&& f) {
  return {context, std::forward<F>(f)};
}

// connect(sender, signal, object, reportErrors(object, &Class::method)).
template <typename Object, typename Method>
requires std::is_member_function_pointer_v<Method>
auto reportErrors(Object* object, Method method) {
  return reportErrors(
      object, [ object, method ]<typename... Args>(
                  Args && ... args) requires std::invocable<Method, Object*, Args...> {
        std::invoke(method, object, std::forward<Args>(args)...);
      });
}

// The last resort: an error that an event handler left unreported is
// reported here and the event counts as handled. Before a window's close
// event, its open cell editors are committed (commitOpenEditors). What it
// delivers outside every command, or to a window that a command waits for,
// runs as a command of its own (command_guard.h); the window system's
// request to close a window that waits with a command is refused there.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace qtui
