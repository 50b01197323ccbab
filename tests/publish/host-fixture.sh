#!/usr/bin/env bash
# A shop's host for the publishing tests: an OpenSSH server (SFTP) or vsftpd (FTP with TLS) on
# 127.0.0.1, each with a login of its own.
#
#   host-fixture.sh start sftp|ftps FOLDER [shell]
#                                             make the host and start its server; with "shell"
#                                             the SFTP login may also run commands (the
#                                             publishing benchmark's rsync), not only SFTP
#   host-fixture.sh pause sftp|ftps FOLDER    end the server and every session it serves
#   host-fixture.sh resume sftp|ftps FOLDER   start the paused server again, on the same port
#   host-fixture.sh stop sftp|ftps FOLDER     end the server, remove the login and the host
#
# start writes FOLDER/fixture.ini:
#   [host] kind, port, user, password, keyFile (the login's private key, sftp), hostKey (the
#   server's public key line, sftp), fingerprint (its SHA256 fingerprint as ssh-keygen prints it),
#   certificate (the server's self-signed certificate, ftps), home (the login's folder; the tests
#   publish below it and read the result there directly)
#
# Both servers check passwords against the system's accounts (sshd without PAM reads the shadow
# file, vsftpd asks PAM), so a password login needs a real account: the start creates one, named
# after the kind and FOLDER so that two fixtures never share it, and the stop removes it. That is
# why the fixture runs as root (as the tests do in CI). The host's files live in a folder of their
# own under the system's temporary folder (recorded in FOLDER/host-folder), which the login can
# reach wherever the checkout lives.
set -euo pipefail

command=${1:-}
kind=${2:-}
folder=${3:-}
shell=${4:-}
if [ -z "$command" ] || [ -z "$kind" ] || [ -z "$folder" ]; then
    echo "usage: host-fixture.sh start|pause|resume|stop sftp|ftps FOLDER" >&2
    exit 2
fi
case "$kind" in
sftp | ftps) ;;
*)
    echo "host-fixture.sh: unknown kind $kind (sftp or ftps)" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then
    echo "host-fixture.sh: the test host needs root, to create the login its server checks passwords against" >&2
    exit 1
fi

record="$folder/host-folder"
user="zpub-$kind-$(echo -n "$(realpath -m -- "$folder")" | md5sum | cut -c1-8)"
password='publish test: pass "word"'

# The host's folder from the record, if it is one that a start made (never anything else).
host_folder() {
    [ -f "$record" ] || return 0
    local recorded
    recorded=$(cat "$record")
    case "$(basename -- "$recorded")" in
    zorbin-host-$kind.*) [ -d "$recorded" ] && echo "$recorded" ;;
    esac
    return 0
}

# Ends a process and everything it started (the servers serve each login in processes of its own).
end_tree() {
    local pid=$1 child
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
        end_tree "$child"
    done
    kill "$pid" 2>/dev/null || true
}

pause_server() {
    local host=$1 pid
    [ -f "$host/server.pid" ] || return 0
    pid=$(cat "$host/server.pid")
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        end_tree "$pid"
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$host/server.pid"
}

port_is_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

free_port() { # the first port from $1 on that is free with the next $2 after it
    local port=$1 span=${2:-0} next
    while :; do
        for next in $(seq "$port" $((port + span))); do
            port_is_free "$next" || break
        done
        [ "$next" -eq $((port + span)) ] && port_is_free "$next" && break
        port=$((next + 1))
    done
    echo "$port"
}

run_server() {
    local host=$1
    if [ "$kind" = sftp ]; then
        mkdir -p /run/sshd # sshd's own empty folder for its unprivileged child
        setsid /usr/sbin/sshd -D -e -f "$host/sshd_config" </dev/null >>"$host/server.log" 2>&1 &
    else
        setsid /usr/sbin/vsftpd "$host/vsftpd.conf" </dev/null >>"$host/server.log" 2>&1 &
    fi
    echo $! >"$host/server.pid"
    local port
    port=$(sed -n 's/^port=//p' "$host/port")
    for _ in $(seq 100); do
        port_is_free "$port" || return 0
        kill -0 "$(cat "$host/server.pid")" 2>/dev/null || break
        sleep 0.1
    done
    echo "host-fixture.sh: the $kind server did not start; the last lines of its log:" >&2
    tail -n 20 "$host/server.log" >&2
    return 1
}

remove_all() {
    local host
    host=$(host_folder)
    if [ -n "$host" ]; then
        pause_server "$host"
        rm -rf -- "$host"
    fi
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        id -u "$user" >/dev/null 2>&1 || break
        userdel "$user" 2>/dev/null || sleep 0.5
    done
    rm -f -- "$record" "$folder/fixture.ini"
}

case "$command" in
stop)
    remove_all
    exit 0
    ;;
pause)
    host=$(host_folder)
    [ -n "$host" ] && pause_server "$host"
    exit 0
    ;;
resume)
    host=$(host_folder)
    if [ -z "$host" ]; then
        echo "host-fixture.sh: no $kind host to resume in $folder" >&2
        exit 1
    fi
    pause_server "$host"
    run_server "$host"
    exit 0
    ;;
start) ;;
*)
    echo "host-fixture.sh: unknown command $command" >&2
    exit 2
    ;;
esac

remove_all # what a run that was killed before its stop left behind
mkdir -p "$folder"
trap 'status=$?; [ $status -eq 0 ] || remove_all; exit $status' EXIT
host=$(mktemp -d "/tmp/zorbin-host-$kind.XXXXXXXX")
echo "$host" >"$record"
chmod 755 "$host"
home="$host/home"
# The other fixture may be changing the accounts at the same moment: the tools then find them locked.
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    useradd --no-create-home --home-dir "$home" --shell /bin/sh "$user" && break
    [ "$attempt" -eq 10 ] && exit 1
    sleep 0.5
done
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    printf '%s:%s\n' "$user" "$password" | chpasswd && break
    [ "$attempt" -eq 10 ] && exit 1
    sleep 0.5
done
mkdir -p "$home"
chown "$user:" "$home"

if [ "$kind" = sftp ]; then
    port=$(free_port 42200)
    ssh-keygen -q -t ed25519 -N '' -C "zorbin test host" -f "$host/host_key"
    ssh-keygen -q -t ed25519 -N '' -C "zorbin test login" -f "$host/login_key"
    cp "$host/login_key.pub" "$host/authorized_keys"
    cat >"$host/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $host/host_key
PidFile $host/sshd.pid
AuthorizedKeysFile $host/authorized_keys
StrictModes no
UsePAM no
PubkeyAuthentication yes
PasswordAuthentication yes
KbdInteractiveAuthentication no
PermitRootLogin no
AllowUsers $user
Subsystem sftp internal-sftp
LogLevel VERBOSE
CONF
    [ "$shell" = shell ] || echo "ForceCommand internal-sftp" >>"$host/sshd_config"
    details="keyFile=$host/login_key
hostKey=$(cut -d' ' -f1,2 "$host/host_key.pub")
fingerprint=$(ssh-keygen -l -f "$host/host_key.pub" | cut -d' ' -f2)"
else
    # The control port, then twenty for the data connections of passive mode.
    port=$(free_port 42100 20)
    mkdir -p "$host/empty"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
        -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
        -keyout "$host/key.pem" -out "$host/certificate.pem" 2>/dev/null
    cat >"$host/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=NO
local_enable=YES
write_enable=YES
local_umask=022
local_root=$home
userlist_enable=NO
pasv_enable=YES
pasv_min_port=$((port + 1))
pasv_max_port=$((port + 20))
ssl_enable=YES
force_local_logins_ssl=YES
force_local_data_ssl=YES
require_ssl_reuse=NO
ssl_ciphers=HIGH
rsa_cert_file=$host/certificate.pem
rsa_private_key_file=$host/key.pem
secure_chroot_dir=$host/empty
pam_service_name=vsftpd
seccomp_sandbox=NO
vsftpd_log_file=$host/vsftpd.log
CONF
    details="certificate=$host/certificate.pem"
fi
echo "port=$port" >"$host/port"
run_server "$host"

cat >"$folder/fixture.ini" <<INI
[host]
kind=$kind
port=$port
user=$user
password="${password//\"/\\\"}"
home=$home
$details
INI
echo "The $kind test host listens on 127.0.0.1:$port (files in $home)"
