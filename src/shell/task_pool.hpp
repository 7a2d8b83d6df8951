#pragma once
// Worker threads for the work that must not hold up the main thread: answering the page's URL scheme, file
// operations. Tasks run in the order queued, several at a time.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace shell {

class TaskPool {
 public:
  explicit TaskPool(unsigned worker_count);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool();  // finishes the tasks already queued

  // A task must not throw.
  void run(std::function<void()> task);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// Runs `task` on the main thread's loop; from the main thread itself, at once.
void post_to_main_thread(std::function<void()> task);

}  // namespace shell
