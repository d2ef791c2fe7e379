#pragma once
// Requests of an online service run in order on one background thread (in the
// frame loop in the page, which has no threads); what each returns then runs
// on the main thread inside Poll().
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace slots {

class RequestWorker {
 public:
  // Runs on the worker and returns what then runs on the main thread (may be empty).
  using Job = std::function<std::function<void()>()>;

  RequestWorker();
  ~RequestWorker();  // waits for the request in flight; queued ones are dropped
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  void Queue(Job job);
  // Main thread: something to run there in the next Poll, after what is queued.
  void Later(std::function<void()> f);
  // Main thread, every frame.
  void Poll();
  // For tests: Poll until nothing is queued, in flight or waiting, at most `seconds`.
  bool Drain(double seconds = 20);

 private:
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  std::vector<std::function<void()>> _done;
  int _busy = 0;
  bool _stop = false;
  std::thread _thread;
};

}  // namespace slots
