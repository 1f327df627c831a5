#pragma once

// How the access log and the service's own messages write a line: text for people, or one JSON object
// a line for machines (--log-format json).
enum class LogFormat { Text, Json };
