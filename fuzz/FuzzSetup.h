// Start-up shared by every fuzz target: included by exactly one file of each.
//  - Diagnostic lines are dropped: the targets look for crashes, not messages,
//    and a long run would otherwise print gigabytes.
//  - Inputs may be large by default (256 KB), so that deep nesting and long
//    arrays are within reach; an explicit -max_len still wins.
#pragma once

#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::cout.rdbuf(nullptr);
    static std::vector<char*> args;
    static char maxLen[] = "-max_len=262144";
    args.assign(*argv, *argv + *argc);
    for (char* arg : args) {
        if (std::string_view(arg).starts_with("-max_len="))
            return 0;
    }
    args.insert(args.begin() + (args.empty() ? 0 : 1), maxLen);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size() - 1);
    *argv = args.data();
    return 0;
}
