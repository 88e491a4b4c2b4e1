// SPDX-License-Identifier: MIT
// The name of the current source file without its directory, as the log and
// CPosFindException record it.
#ifndef BRIVANE_LOG_SOURCEFILE_H
#define BRIVANE_LOG_SOURCEFILE_H

#if defined(__FILE_NAME__)
#define BRIVANE_SOURCE_FILE __FILE_NAME__
#else
#define BRIVANE_SOURCE_FILE __FILE__
#endif

#endif  // BRIVANE_LOG_SOURCEFILE_H
