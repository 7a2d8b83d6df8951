#pragma once
// The file-system service's operations on the bridge, each run on the task pool.

#include "shell/bridge.hpp"
#include "shell/file_service.hpp"
#include "shell/task_pool.hpp"

namespace shell {

void add_file_operations(Bridge& bridge, TaskPool& pool, const FileService& files);

}  // namespace shell
