#pragma once
// RepositorySource: where the script and report managers find the parameter and operating-data
// repositories of the device they serve. They ask it at every use instead of keeping the pointers,
// because the operating data is read anew (and its repository replaced) while they live.

class EwRepository;

class RepositorySource {
public:
    RepositorySource() = default;
    virtual ~RepositorySource() = default;
    RepositorySource(const RepositorySource&) = delete;
    RepositorySource& operator=(const RepositorySource&) = delete;

    virtual EwRepository* Parameters() const = 0;
    virtual EwRepository* OperatingData() const = 0;
};

// The two repositories of a holder that keeps them as plain pointer members and replaces them
// itself (the readers' model layer, tests and tools): it sees every replacement.
class HeldRepositories : public RepositorySource {
public:
    HeldRepositories(EwRepository*& parameters, EwRepository*& opData) : m_rpParameters(parameters), m_rpOpData(opData)
    {
    }
    EwRepository* Parameters() const override { return m_rpParameters; }
    EwRepository* OperatingData() const override { return m_rpOpData; }

private:
    EwRepository*& m_rpParameters;
    EwRepository*& m_rpOpData;
};
