// One process-wide instance of T, made on first use and destroyed on request.
#pragma once

namespace KV {

template <class T>
class Singleton
{
public:
    virtual ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The instance, created if absent.
    static T* Instance()
    {
        if (!s_instance)
            s_instance = new T();
        return s_instance;
    }
    static void Create() { Instance(); }
    // The instance or null.
    static T* Get() { return s_instance; }
    static void Destroy()
    {
        delete s_instance;
        s_instance = nullptr;
    }

protected:
    Singleton() = default;

private:
    inline static T* s_instance = nullptr;
};

} // namespace KV
