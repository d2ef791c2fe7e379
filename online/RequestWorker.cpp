/*
 * Carries jobs from a locked queue to one worker thread, and the closures they return back to
 * whoever calls Poll(). One mutex guards both queues, the busy count and the stop flag; it is
 * released while a job or closure runs, so either may call Queue or Later itself. In the page no
 * thread exists, and Poll() runs the queued jobs before the closures.
 */
#include "online/RequestWorker.h"

#include <chrono>

namespace slots {

RequestWorker::RequestWorker() {
#ifndef __EMSCRIPTEN__
  _thread = std::thread([this] { Run(); });
#endif
}

RequestWorker::~RequestWorker() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void RequestWorker::Queue(Job job) {
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_all();
}

void RequestWorker::Later(std::function<void()> f) {
  std::lock_guard lock(_mutex);
  _done.push_back(std::move(f));
}

void RequestWorker::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
      if (_stop) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
      // Raised under the same lock that removes the job, so Drain cannot find the queue empty and
      // overlook the job in hand.
      ++_busy;
    }
    std::function<void()> then = job();
    {
      std::lock_guard lock(_mutex);
      if (then) _done.push_back(std::move(then));
      --_busy;
    }
    _wake.notify_all();
  }
}

void RequestWorker::Poll() {
#ifdef __EMSCRIPTEN__
  for (;;) {
    Job job;
    {
      std::lock_guard lock(_mutex);
      if (_jobs.empty()) break;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    if (auto then = job()) Later(std::move(then));
  }
#endif
  std::vector<std::function<void()>> done;
  {
    std::lock_guard lock(_mutex);
    // Swapped out so the closures run unlocked; what they pass to Later waits for the next Poll.
    done.swap(_done);
  }
  for (auto& f : done) f();
}

bool RequestWorker::Drain(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  (void)until;
  for (;;) {
    Poll();
    std::unique_lock lock(_mutex);
    if (_jobs.empty() && _busy == 0 && _done.empty()) return true;
#ifndef __EMSCRIPTEN__
    if (!_wake.wait_until(lock, until,
                          [this] { return !_done.empty() || (_jobs.empty() && _busy == 0); }))
      return false;
#endif
  }
}

}  // namespace slots
