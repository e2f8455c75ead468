#ifndef KDDECODETHREAD_H
#define KDDECODETHREAD_H

#include <QThread>

// Runs one plain function with one argument on a thread of its own.
class KdDecodeThread : public QThread
{
    Q_OBJECT

public:
    using Function = void (*)(void *arg);

    KdDecodeThread(Function func, void *arg);
    // Waits for the function to return.
    ~KdDecodeThread() override;

protected:
    void run() override;

private:
    Function m_func;
    void *m_arg;
};

#endif // KDDECODETHREAD_H
