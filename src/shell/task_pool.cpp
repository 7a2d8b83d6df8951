/*
 * Worker threads share one locked queue and sleep until a task arrives or the pool stops; work for
 * the main thread goes through GLib's default context instead.
 */
#include "shell/task_pool.hpp"

#include <glib.h>

#include <memory>

namespace shell {

TaskPool::TaskPool(unsigned worker_count) {
  for (unsigned index = 0; index < worker_count; ++index) workers_.emplace_back([this] { work(); });
}

TaskPool::~TaskPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void TaskPool::run(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping alone does not end a worker: with three tasks left, they are still taken and run
      // first.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

void post_to_main_thread(std::function<void()> task) {
  // GLib carries only a plain pointer, so the task lives on the heap until the destroy callback
  // deletes it.
  auto* owned = new std::function<void()>(std::move(task));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace shell
