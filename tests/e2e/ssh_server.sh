#!/usr/bin/env bash
# An ssh server on a free loopback port for the length of one command, with a host key and a
# login key made for it in <folder>: the command runs with PARALLEL_SSH set to an ssh that
# reaches it as the logins "node1" and "node2" (two "machines" for GNU parallel) and with the
# server's sessions finding `tavo` on <path>. The server is stopped by its process id. Exit
# status 77 when the server did not start (its message names the package), else the command's.
# Usage: ssh_server.sh <folder> <path> <command>
set -uo pipefail
dir=$1
path=$2
command=$3
mkdir -p "$dir"
chmod 700 "$dir"
pid=
stop() {
  [ -n "$pid" ] || return
  kill "$pid" 2> /dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
}
trap stop EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
ssh-keygen -q -t ed25519 -N '' -f "$dir/host_key" || exit 1
ssh-keygen -q -t ed25519 -N '' -f "$dir/login_key" || exit 1
cp "$dir/login_key.pub" "$dir/authorized_keys"
cat > "$dir/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $dir/host_key
PidFile $dir/sshd.pid
AuthorizedKeysFile $dir/authorized_keys
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
# parallel opens several connections a job (copy in, run, copy back, clean up).
MaxStartups 200
MaxSessions 200
SetEnv PATH=$path:/usr/local/bin:/usr/bin:/bin
CONF
cat > "$dir/ssh_config" <<CONF
Host node1 node2
  HostName 127.0.0.1
  Port $port
  IdentityFile $dir/login_key
  IdentitiesOnly yes
  BatchMode yes
  StrictHostKeyChecking no
  UserKnownHostsFile $dir/known_hosts
  LogLevel ERROR
CONF
# sshd needs its privilege separation folder, which the service otherwise makes at boot.
[ -d /run/sshd ] || mkdir -p -m 755 /run/sshd
/usr/sbin/sshd -D -e -f "$dir/sshd_config" > "$dir/sshd.log" 2>&1 &
pid=$!
export PARALLEL_SSH="ssh -F $dir/ssh_config"
for _ in $(seq 100); do $PARALLEL_SSH node1 true 2> /dev/null && break; sleep 0.1; done
$PARALLEL_SSH node1 true || {
  cat "$dir/sshd.log" >&2
  echo "sshd did not take the login (Debian: openssh-server)" >&2
  exit 77
}
bash -c "$command"
